#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
class TApplication;
}

namespace tav::test {

// Runs the program in-process from a program folder the build laid out (the tests' one from
// tests/data/program unless given), the per-user data in a temporary folder of its own ($XDG_DATA_HOME),
// each run on a fresh application object with the dialogs scripted. The program-wide values
// that outlive a run start from their defaults, and the current folder is restored.
class TProgramRun {
 public:
  // Makes the back end for a run's application; none: the null back end.
  using TBackEndFactory = std::function<std::shared_ptr<void>(TApplication& application)>;

  explicit TProgramRun(TBackEndFactory back_end = {},
                       std::string program_folder = ProgramFolder());
  ~TProgramRun();
  TProgramRun(const TProgramRun&) = delete;
  TProgramRun& operator=(const TProgramRun&) = delete;

  // Runs the program with the command line; when_ready runs once, as soon as the main task is
  // ready (or serves, as the server) and, unless with -NoForm, the first main window shows. Gives
  // the exit status.
  int Run(const std::vector<std::string>& parameters,
          const std::function<void()>& when_ready = {});

  // The per-user data folder, relative to data_home, ending with "/", of the version the tests'
  // program folder names, or any other the shipped one names; the Linux path of a file in it.
  std::string UserFolder() const;
  std::string UserFile(const std::string& name) const;
  // Linux paths, ending with "/": the tests' program folder and the one the program ships with.
  static std::string ProgramFolder();
  static std::string ShippedProgramFolder();

  TScriptedDialogs dialogs;
  TTempFolder data_home;

 private:
  TBackEndFactory back_end_;
  std::string program_folder_;
  std::string saved_data_home_;
  bool had_data_home_;
  std::string saved_folder_;
};

// Runs the application's loop until done holds, the wait bounded by a time no loaded machine
// takes: when it has gone by first, a failure says so, so that a test whose event never comes
// fails instead of hanging until its time-out. Whether done held.
bool RunUntilBounded(const std::function<bool()>& done);

}  // namespace tav::test
