#pragma once

#include <functional>
#include <string>

namespace tav {

class TImageList;

// What the edition's windows ask of the application's main form: its logins, its shared windows
// and its images. The application installs its main form in EditionShell; without it (tests of a
// window alone, runs without windows) the requests do nothing. GUI thread only.
class TEditionShell {
 public:
  virtual ~TEditionShell() = default;

  // A login by the login dialog, in the mode "Zeb": offline devices open with "ZebOffline".
  virtual void RequestLogin(const std::string& mode) = 0;
  // Whether a login asked for still runs (it ends with a device opened, or without one).
  virtual bool LoginRunning() const = 0;
  // The device tree window as service tool, created on first use.
  virtual void ShowServiceTool() = 0;
  // The position table's window ("Zeb Configurator"), bound to the first open drive.
  virtual void ShowZebAppForm() = 0;
  // That window's closing questions before its drive goes with a logout or the program's end:
  // true when it may go now (also while the window shows no drive); else then runs once the
  // answers are carried out (a save, the switch to IO control), never after a Cancel.
  virtual bool TableWindowLetsGo(std::function<void()> then) = 0;
  virtual void ShowAbout() = 0;
  virtual void ShowDebugWindow() = 0;
  virtual void ShowCanManager() = 0;
  // The motor wizard's dialog, modally, on the definition its manager has loaded.
  virtual void ShowMotorWizard() = 0;
  // The shared images of the main form (the table's markers among them).
  virtual TImageList* Images() = 0;
};

extern TEditionShell* EditionShell;

}  // namespace tav
