#include "scripting/debugger/script_debugger.h"

#include <fstream>
#include <sstream>

#include "runtime/exception.h"
#include "script/paths/program_path.h"
#include "script/storage/archive_manager.h"
#include "script/storage/archive_storage_plugin.h"
#include "script/storage/sl_archive_entry.h"

namespace tav {

TScriptDebugger::TScriptDebugger(const TScriptTextSource& text_source, TComponent& window_owner)
    : model_(std::make_unique<TScrModel>()), view_(new TScrView(&window_owner, text_source)) {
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

std::string StoredScriptText(const std::string& storage_name) {
  if (storage_name.find("://") != std::string::npos) return "";
  if (FileExists(storage_name)) {
    std::ifstream file(LinuxPath(storage_name), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return file ? text.str() : "";
  }
  // An archive's entry, named by the archive without its extension and the entry's name.
  std::string archive_file;
  std::string entry_name;
  if (!TArchiveStoragePlugin::ResolveName(storage_name, archive_file, entry_name)) return "";
  try {
    return ArchiveManager.GetArchive(archive_file)->GetEntry(entry_name)->StoredText();
  } catch (const Exception&) {
    return "";  // the archive changed meanwhile
  }
}

}  // namespace tav
