// slrun [--LIMIT=N ...] FILE: runs the script file FILE as a script task on the null back end,
// as the program runs a script without a window. Every debug line goes to standard output as
// the debug window shows it. The options set the limits of scripts (operand-stack,
// execution-stack, dictionary-stack, string-length, collection-count). Exit status: 0 when the
// script ends well, 1 when it fails or is aborted (the error also goes to standard error), 2
// when the file cannot be loaded or the arguments are wrong.
#include <charconv>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/tasks/auto_release_task.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/runtime_startup.h"
#include "script/paths/program_path.h"
#include "script/values/script_limits.h"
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

// Sets the limit that the option "--NAME=N" names; false for anything else.
template <class T>
bool SetLimit(std::string_view option, std::string_view name, T& limit) {
  if (!option.starts_with("--") || option.substr(2, name.size()) != name) return false;
  const std::string_view value = option.substr(2 + name.size());
  if (!value.starts_with('=')) return false;
  T parsed{};
  const auto [end, error] = std::from_chars(value.data() + 1, value.data() + value.size(), parsed);
  if (error != std::errc() || end != value.data() + value.size() || parsed < 0) return false;
  limit = parsed;
  return true;
}

bool SetLimit(std::string_view option) {
  tav::TScriptLimits& limits = tav::ScriptLimits();
  return SetLimit(option, "operand-stack", limits.operand_stack) ||
         SetLimit(option, "execution-stack", limits.execution_stack) ||
         SetLimit(option, "dictionary-stack", limits.dictionary_stack) ||
         SetLimit(option, "string-length", limits.string_length) ||
         SetLimit(option, "collection-count", limits.collection_count);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tav;
  bool usable = argc >= 2;
  for (int i = 1; usable && i < argc - 1; ++i) usable = SetLimit(argv[i]);
  if (!usable) {
    std::cerr << "usage: slrun [--operand-stack=N] [--execution-stack=N] [--dictionary-stack=N] "
                 "[--string-length=N] [--collection-count=N] FILE\n";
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
    task->LoadScript(ProgramPath(argv[argc - 1]));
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
