#include "script/tasks/start_script_file.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "script/paths/file_name_part.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"

namespace tav {

void StartScriptFile(const std::string& file_name, bool debug, bool in_its_folder,
                     TScriptTaskInterface::THandler on_finished) {
  std::unique_ptr<TScriptTaskInterface> task = CurrentStorageManager().CreateScriptTask();
  // With element positions, debugged or not, so that a runtime error names file and line.
  task->SetDebugMode(true);
  task->LoadScript(file_name);
  task->SetDebugMode(debug);
  task->SetAutoFree(true);
  task->OnFinished = std::move(on_finished);
  if (in_its_folder) {
    std::error_code ignored;  // the script then looks in the current folder
    std::filesystem::current_path(LinuxPath(FileNamePart(file_name, fpFolder)), ignored);
  }
  task->Start();
  task.release();  // it frees itself when it ends
}

}  // namespace tav
