#pragma once

#include <memory>
#include <string>
#include <vector>

#include "script/tasks/script_debugger_factory.h"
#include "script/tasks/script_debugger_interface.h"

namespace tav::test {

// A script debugger that writes down what the script task tells it, one text per call.
class TRecordingDebugger final : public TScriptDebuggerInterface {
 public:
  explicit TRecordingDebugger(std::vector<std::string>& calls) : calls_(calls) {}

  TSLContext* GetContext() const override { return context_; }
  void SetContext(TSLContext* context) override;
  TScriptTaskInterface* GetScriptTask() const override { return task_; }
  void SetScriptTask(TScriptTaskInterface* task) override;
  std::string GetStatusText() const override { return status_text_; }
  void SetStatusText(const std::string& text) override;
  void Reset() override { calls_.push_back("Reset"); }
  void AddScript(const std::string& storage_name, uint16_t storage_id) override;
  void NotifyError() override { calls_.push_back("NotifyError"); }
  void NotifyRun() override { calls_.push_back("NotifyRun"); }
  void NotifyFinished() override { calls_.push_back("NotifyFinished"); }
  void NotifyBreak() override { calls_.push_back("NotifyBreak"); }
  void ShowPosition(uint16_t storage_id, int32_t position, int32_t length) override;
  void ClearPosition() override { calls_.push_back("ClearPosition"); }
  void NotifyStart() override { calls_.push_back("NotifyStart"); }
  void NotifyStep() override { calls_.push_back("NotifyStep"); }

 private:
  std::vector<std::string>& calls_;
  TSLContext* context_ = nullptr;
  TScriptTaskInterface* task_ = nullptr;
  std::string status_text_;
};

// Installed as the program's debugger factory while it lives; every debugger it makes writes to
// the one list of calls.
class TRecordingDebuggerFactory final : public TScriptDebuggerFactory {
 public:
  TRecordingDebuggerFactory();
  ~TRecordingDebuggerFactory() override;

  std::unique_ptr<TScriptDebuggerInterface> CreateDebugger() override;
  std::vector<std::string>& Calls() { return calls_; }
  // The task of the debugger made last, while that task lives (it owns its debugger).
  TScriptTaskInterface* LastTask() const { return last_ ? last_->GetScriptTask() : nullptr; }

 private:
  std::vector<std::string> calls_;
  TRecordingDebugger* last_ = nullptr;
};

}  // namespace tav::test
