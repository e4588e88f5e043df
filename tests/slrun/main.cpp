// slrun FILE: runs the script file FILE as a script task on the null back end, as the program
// runs a script without a window. Every debug line goes to standard output as the debug window
// shows it. Exit status: 0 when the script ends well, 1 when it fails or is aborted (the error
// also goes to standard error), 2 when the file cannot be loaded or the arguments are wrong.
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "runtime/tasks/auto_release_task.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/runtime_startup.h"
#include "script/paths/program_path.h"
#include "script/tasks/script_task_factory.h"
#include "script/tasks/script_task_manager.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "ui/application.h"

namespace {

class TStandardOutput final : public tav::TDebugOutput {
 public:
  void AppendLine(const std::string& line) override { std::cout << line << '\n' << std::flush; }
};

}  // namespace

int main(int argc, char** argv) {
  using namespace tav;
  if (argc != 2) {
    std::cerr << "usage: slrun FILE\n";
    return 2;
  }
  TStandardOutput output;  // before the application, whose end may still log
  TApplication application;
  CreateRuntime(application);
  DebugManager->SetOutput(&output);
  DebugManager->SetDebugMode(true);
  TAutoReleaseTask auto_release(*MainScheduler);
  auto_release.Start();
  CreateStorageManager();
  StorageManager->SetScriptTaskFactory(std::make_unique<TScriptTaskFactory>());
  TScriptTaskManager manager;
  ScriptTaskManager = &manager;

  const std::unique_ptr<TScriptTaskInterface> task = StorageManager->CreateScriptTask();
  try {
    // With element positions, as in debug mode, so that every runtime error names file and line.
    task->SetDebugMode(true);
    task->LoadScript(ProgramPath(argv[1]));
    task->SetDebugMode(false);
  } catch (const std::exception& error) {
    std::cerr << "slrun: " << error.what() << '\n';
    return 2;
  }
  bool finished = false;
  task->OnFinished = [&finished](TScriptTaskInterface&) { finished = true; };
  task->Start();
  application.RunUntil([&finished] { return finished; });
  if (!task->Failed()) return 0;
  std::cerr << "slrun: " << task->GetErrorText() << '\n';
  return 1;
}
