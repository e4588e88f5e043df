#pragma once

#include <functional>
#include <string>

class QWidget;

namespace tav {
class TForm;
class TScriptedDialogs;
class TTreeAppForm;
namespace test {
class ManualTimerClock;
}  // namespace test
}  // namespace tav

namespace tav::form_png {

// A login to the drive and what the window then shows.
struct TTreeWindowShot {
  enum TShown {
    shProject,    // the project, the device's branch open
    shDevice,     // the device's own node
    shDirectory,  // a parameter directory with its values read and its details shown
    shInspector,  // the property inspector on a user-defined variable, not the tree window
    shVariables,  // the variable sections of the drive's variable service
    shSection,    // a variable section with its values read, details shown
    shErrors,     // the error log of the drive
    shMessages,   // its messages window
    shTestWindow,  // the test window, not the tree window, after a block read of the drive
    shBrowser,    // the UPID browser on the parameter list's test drive, a directory listed
    shWizard,     // the parameter wizard of that drive, one step into its chain
    shSearch,     // the search dialog of the device tree window
    shOscilloscope,  // the graph window of the setup "Scope", recorded on the drive
    shSetups,        // the list of the setups of that drive, "Scope" among them
    shScopeSettings,  // the settings dialog of "Scope" opened from its graph window, on a page
    shControlPanel,  // the control panel of a drive that runs, takes commands from the PC,
                     // has bit 0 overridden and a warning
    shCurveWizard,   // the curve wizard's settings page for a new curve of the drive
    shCommandTable,  // the command table of the drive, uploaded, a row selected
    shMotorWizard,   // the motor wizard on the drive's linear motor, stator and slider chosen
    shCurveList,     // the curve list of the drive, its curves uploaded, one curve new
    shCurveView,     // the curve window on the drive's curve "Swing"
    shCurveData,     // the setpoint table of that curve, not the tree window
    shRawData,       // the raw-data export's choice on that drive with a help curve added, not
                     // the tree window
    shZebDialog,     // a dialog of the edition's position table, named by directory, after its
                     // Setup on the table service of the table drive, not the tree window
    shZebTable,      // the edition's position table window on the table drive: 256 commands,
                     // three set, one running; not the tree window
    shZebRows,       // the command rows of that window on that drive: its table panel alone
    shLanguageQuestion,  // the question of the language at the program's start
    shLoginDialog,       // the login dialog filled in for the drive on "COM3"
    shLoginProgress,     // the window that tells how the login went, once it is done
  };
  std::string id;
  std::string password;
  TShown shown = shProject;
  // Below the device's "Parameters" (for the wizard, where its chain starts), the variable
  // section, the settings dialog's page, or the edition dialog's name.
  std::string directory = "";
};

// Runs the program on the Qt back end with the shot's login on "COM3", which leads to the drive
// simulator on a pseudo-terminal, and hands the window of the shot to save; false when the login
// did not open the device or save failed. The drive is the program's sample drive, the program
// the one its folder ships, but for the UPID browser and the parameter wizard, which show the
// parameter list's test drive, and the edition's windows, which show its drives.
bool RenderTreeWindowAfterLogin(const TTreeWindowShot& shot,
                                const std::function<bool(QWidget& window)>& save);

// What is done with the device tree window once the login opened the device: false for a
// failure. The dialogs take the answers that it needs; the clock moves the drive's time on.
using TTreeWindowAct = std::function<bool(TTreeAppForm& window, TScriptedDialogs& dialogs,
                                          test::ManualTimerClock& clock)>;
// A window of the login (the language question, the login dialog, the login's report) as the
// user sees it, before the user answers it.
using TLoginWindowSeen = std::function<void(TForm& form)>;

// Runs the program as RenderTreeWindowAfterLogin does, with the drive and login of the shot, and
// hands the device tree window to act; then closes the program. False when the login did not open
// the device or act returned false.
bool RunTreeWindowAfterLogin(const TTreeWindowShot& shot, const TTreeWindowAct& act,
                             const TLoginWindowSeen& seen = nullptr);

}  // namespace tav::form_png
