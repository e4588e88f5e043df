#include "scripting/debugger/script_debugger.h"

#include <fstream>
#include <sstream>

#include "script/paths/program_path.h"

namespace tav {

TScriptDebugger::TScriptDebugger(const TScriptTextSource& text_source)
    : model_(std::make_unique<TScrModel>()), view_(new TScrView(nullptr, text_source)) {
  view_->SetModel(model_.get());
  view_->OnDestroyed = [this] { view_ = nullptr; };
}

TScriptDebugger::~TScriptDebugger() {
  if (!view_) return;
  view_->OnDestroyed = nullptr;
  view_->SetModel(nullptr);
  // A window that is not shown would never be closed, and so never freed.
  if (!view_->Visible()) delete view_;
}

void TScriptDebugger::SetContext(TSLContext* context) { model_->SetContext(context); }

void TScriptDebugger::SetScriptTask(TScriptTaskInterface* task) { model_->SetTask(task); }

std::string ScriptFileText(const std::string& storage_name) {
  if (storage_name.find("://") != std::string::npos) return "";
  std::ifstream file(LinuxPath(storage_name), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return file ? text.str() : "";
}

}  // namespace tav
