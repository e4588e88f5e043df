#pragma once

#include <memory>

#include "script/tasks/script_debugger_factory.h"
#include "script/tasks/script_debugger_interface.h"
#include "scripting/debugger/scr_model.h"
#include "scripting/debugger/scr_view.h"

namespace tav {

// The script debugger of a task in debug mode: a model that the task's calls change and a
// window of its own that shows it. The window outlives the debugger until the user closes it or
// its owner goes.
class TScriptDebugger final : public TScriptDebuggerInterface {
 public:
  TScriptDebugger(const TScriptTextSource& text_source, TComponent& window_owner);
  ~TScriptDebugger() override;
  TScriptDebugger(const TScriptDebugger&) = delete;
  TScriptDebugger& operator=(const TScriptDebugger&) = delete;

  TScrView* View() const { return view_; }
  TScrModel& Model() const { return *model_; }

  TSLContext* GetContext() const override { return model_->Context(); }
  void SetContext(TSLContext* context) override;
  TScriptTaskInterface* GetScriptTask() const override { return model_->Task(); }
  void SetScriptTask(TScriptTaskInterface* task) override;
  std::string GetStatusText() const override { return model_->StatusText(); }
  void SetStatusText(const std::string& text) override { model_->SetStatusText(text); }
  void Reset() override { model_->Reset(); }
  void AddScript(const std::string& storage_name, uint16_t storage_id) override {
    model_->AddScript(storage_name, storage_id);
  }
  void NotifyError() override { model_->Notify(mcRuntimeError); }
  void NotifyRun() override { model_->Notify(mcRunRequested); }
  void NotifyFinished() override { model_->Notify(mcFinished); }
  void NotifyBreak() override { model_->Notify(mcHalted); }
  void ShowPosition(uint16_t storage_id, int32_t position, int32_t length) override {
    model_->ShowPosition(storage_id, position, length);
  }
  void ClearPosition() override { model_->ClearPosition(); }
  void NotifyStart() override { model_->Notify(mcStarted); }
  void NotifyStep() override { model_->Notify(mcStepRequested); }

 private:
  std::unique_ptr<TScrModel> model_;
  TScrView* view_;  // nullptr once the user closed it
};

// Makes the debuggers with their windows, whose pages read script texts from the source; the
// window owner frees the windows still open when it goes.
class TScriptDebuggerMaker final : public TScriptDebuggerFactory {
 public:
  TScriptDebuggerMaker(TScriptTextSource text_source, TComponent& window_owner)
      : text_source_(std::move(text_source)), window_owner_(window_owner) {}
  std::unique_ptr<TScriptDebuggerInterface> CreateDebugger() override {
    return std::make_unique<TScriptDebugger>(text_source_, window_owner_);
  }

 private:
  TScriptTextSource text_source_;
  TComponent& window_owner_;
};

// The stored text of a script file or of an archive's entry (deciphered); "" for other storages
// and texts that cannot be read.
std::string StoredScriptText(const std::string& storage_name);

}  // namespace tav
