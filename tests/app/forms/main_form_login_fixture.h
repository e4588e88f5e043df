#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/app/program_run.h"

namespace tav {
class TDeviceLoginDialog;
class TTreeAppForm;
class TZebConfiguratorAppForm;
}

namespace tav::test {

// What a login through File > Login/Offline left once the main task was ready again.
struct TLoginOutcome {
  std::vector<std::string> devices;  // the captions of the devices under "Project"
  std::vector<std::string> info;     // the lines of the login window
  std::vector<std::string> items;    // the captions of the items below the devices, in tree order
};

// Runs the program with the dialogs scripted as a user answers them and asks for logins
// through File > Login/Offline.
class MainFormLoginFixture {
 protected:
  // On the back end of the factory (none: the null back end).
  explicit MainFormLoginFixture(const std::string& program_folder = TProgramRun::ProgramFolder(),
                                TProgramRun::TBackEndFactory back_end = {});
  ~MainFormLoginFixture();

  // A configuration file of the temporary folder with the "Info" entries and no items; its
  // program path.
  std::string ConfigFile(const std::string& name, const std::string& info);
  // The program path of a configuration file of the test data.
  static std::string TestConfigFile(const std::string& name);

  // The login dialog's answer: fills it and presses OK.
  void ExpectDialog(const std::function<void(TDeviceLoginDialog&)>& fill);
  void ExpectOfflineDialog(const std::string& file, const std::string& id,
                           const std::string& password);
  // The import of the configuration file that follows an offline login: the user takes every
  // item offered; the import ends with the message, or, when it has warnings (message empty),
  // with the result box, which the user closes.
  void ExpectImport(const std::string& message = "");
  // The login window, shown while the device opens, waits for its end as the user does and is
  // closed by the user when it stays.
  void ExpectLoginWindow();

  // Runs the program, calls ready once the main task is first ready, asks for logins through
  // File > Login/Offline of the first main window (the device tree window, or the edition's
  // window in the Zeb edition; or request_login_) the given number of times, each once the main
  // task is ready again and the configuration imports have ended, and closes the windows after
  // the last.
  TLoginOutcome Login(int logins = 1, const std::vector<std::string>& parameters = {"-NoAuto"},
                      const std::function<void()>& ready = {});
  TProgramRun run_;
  std::function<void()> request_login_;
  std::function<void()> before_close_;  // once the last login has ended
  // Runs after the last login, before the windows close; it may run the loop itself.
  std::function<void(TTreeAppForm& window)> after_login_;
  // The same where the first main window is the Zeb edition's.
  std::function<void(TZebConfiguratorAppForm& window)> after_edition_login_;
};

}  // namespace tav::test
