/*
 * Sets up the surroundings of an in-process run, starts the program in them and calls the test
 * back once the program is ready. The constructor points XDG_DATA_HOME at the temporary folder and
 * the destructor puts variable and current folder back, so one object can serve several runs that
 * share their user data. Run blocks until the program ends.
 */
#include "tests/app/program_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/forms/main_form.h"
#include "app/program.h"
#include "data/display/display_modes.h"
#include "device/language/program_languages.h"
#include "script/paths/program_path.h"
#include "tests/app/bounded_loop.h"
#include "tests/support/build_paths.h"
#include "ui/application.h"

namespace tav::test {

TProgramRun::TProgramRun(TBackEndFactory back_end, std::string program_folder)
    : back_end_(std::move(back_end)),
      program_folder_(std::move(program_folder)),
      had_data_home_(std::getenv("XDG_DATA_HOME") != nullptr),
      saved_folder_(std::filesystem::current_path().string()) {
  // The value is copied because setenv may overwrite or free what getenv pointed to.
  if (had_data_home_) saved_data_home_ = std::getenv("XDG_DATA_HOME");
  setenv("XDG_DATA_HOME", data_home.Path("").c_str(), 1);
}

TProgramRun::~TProgramRun() {
  if (had_data_home_) {
    setenv("XDG_DATA_HOME", saved_data_home_.c_str(), 1);
  } else {
    // A variable that was not set is removed again, since an empty one would not be the same.
    unsetenv("XDG_DATA_HOME");
  }
  std::filesystem::current_path(saved_folder_);
}

std::string TProgramRun::ProgramFolder() { return std::string(kTestProgramFolder) + "/"; }

std::string TProgramRun::ShippedProgramFolder() {
  return std::string(kShippedProgramFolder) + "/";
}

std::string TProgramRun::UserFolder() const {
  // The vendor data of each program folder name the program's version: the tests' 2.5, the
  // shipped one and its copies 1.0.
  return std::string("Tavrio/Revuzaviz - ") + (program_folder_ == ProgramFolder() ? "2.5" : "1.0") +
         "/";
}

std::string TProgramRun::UserFile(const std::string& name) const {
  return data_home.Path(UserFolder() + name);
}

int TProgramRun::Run(const std::vector<std::string>& parameters,
                     const std::function<void()>& when_ready) {
  // These globals outlive a run, so a second run would otherwise start with the first one's
  // choices.
  ProgramLanguages = {};
  DisplayModes = {};
  TApplication application;
  // Declared after the application, the back end is destroyed before it.
  const std::shared_ptr<void> back_end = back_end_ ? back_end_(application) : nullptr;
  application.SetDialogs(&dialogs);
  bool ready = false;
  application.AddIdleHandler([&] {
    if (ready || !MainForm ||
        (MainForm->State() != TMainForm::stReady && MainForm->State() != TMainForm::stServer)) {
      return true;
    }
    const auto& windows = MainForm->WindowList();
    if (!MainForm->CommandLineOptions().Has("NoForm") &&
        (windows.empty() || !windows.front().second->Visible())) {
      return true;
    }
    // Set before the call, so that a loop which when_ready runs itself does not enter it again.
    ready = true;
    if (when_ready) when_ready();
    return true;
  });
  const int status =
      RunProgram(application, {ProgramPath(program_folder_ + "tavcmdr"), parameters});
  application.SetDialogs(nullptr);
  return status;
}

bool RunUntilBounded(const std::function<bool()>& done) {
  if (RunLoopBounded(done)) return true;
  // A loop that ended because the application terminated is no time-out; the caller just gets
  // false.
  if (!RequireApplication().Terminated()) {
    ADD_FAILURE() << "what the test waits for did not come within " << kLoopBound.count() << " s";
  }
  return false;
}

}  // namespace tav::test
