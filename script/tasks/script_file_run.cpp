/*
 * Loads a script file into a new task and hands the task over to free itself.
 */
#include "script/tasks/script_file_run.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "script/paths/file_name_part.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"

namespace tav {

void RunScriptFile(const std::string& file_name, bool debug_mode,
                   TScriptTaskInterface::THandler on_finished) {
  std::unique_ptr<TScriptTaskInterface> task = CurrentStorageManager().CreateScriptTask();
  task->SetDebugMode(debug_mode);
  task->LoadScript(file_name);
  task->SetAutoFree(true);
  task->OnFinished = std::move(on_finished);
  std::error_code ignored;
  // Changed only after LoadScript, so loading still sees the caller's working folder; a failure
  // leaves the folder as it was.
  std::filesystem::current_path(LinuxPath(FileNamePart(file_name, fpFolder)), ignored);
  task->Start();
  task.release();  // it frees itself when it ends
}

}  // namespace tav
