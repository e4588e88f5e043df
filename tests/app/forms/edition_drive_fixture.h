#pragma once

#include <functional>
#include <optional>

#include "tests/app/forms/main_form_login_fixture.h"
#include "tests/sim/drive_edition_table.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/drives/simulated_edition_drive.h"
#include "tests/sim/pty_transport.h"
#include "tests/support/manual_timer_clock.h"

namespace tav {
class TZebConfiguratorAppForm;
}

namespace tav::test {

// Runs the application's loop until done holds, the timer clock moving on by 20 ms whenever the
// window's configurator service, the device's variable and status services and its position
// table service await no answer of the drive (or the drive has fallen silent), so that no
// time-out passes while an answer is on its way, however slow the machine. False when done does
// not hold within the loop's bound (RunLoopBounded).
bool RunZebWindowUntil(ManualTimerClock& clock, TZebConfiguratorAppForm& window,
                       const std::function<bool()>& done,
                       const std::function<bool()>& drive_silent = {});

// The edition's drives of drive_sim: --edition, the configurator's drive with its command table,
// or --edition-table, the position table's drive, which has no configurator service.
enum class TEditionDrive { kConfigurator, kTable };

// How a drive comes back after its link was lost, restarted with its table at the defaults, and
// what the user answers for a row (entry) changed before the loss that never reached it.
enum class TDriveReturn {
  kDeliveredEdit,     // row 1 reached the drive before the loss
  kRefusedEditYes,    // row 1's write failed at the loss; written once the drive is back
  kRefusedEditNo,     // the same; the row shows what the drive holds instead
  kTableNotReadable,  // row 1 reached the drive, which refuses its table once it is back
};

// The Zeb edition's program run from the shipped program folder against the drive that
// drive_sim --edition (or --edition-table) serves, on "COM3" of the login dialog; the drive's
// slider travels on the timer clock, which stands still until the test moves it on.
class EditionDriveFixture : public MainFormLoginFixture {
 protected:
  explicit EditionDriveFixture(TProgramRun::TBackEndFactory back_end = {},
                               TEditionDrive kind = TEditionDrive::kConfigurator);

  // Logs in as USER through the window's login dialog and hands the window to check once the
  // login has ended and the window shows the drive's state and table (the table drive: the
  // reason why it shows none).
  TLoginOutcome LoginToDrive(const std::function<void(TZebConfiguratorAppForm& window)>& check);
  // The same login again, from the window's File > Login, while the program runs; whether it
  // ended with the device started.
  bool LoginAgain(TZebConfiguratorAppForm& window);
  void ExpectLoginToDrive();
  bool WindowShowsDrive(const TZebConfiguratorAppForm& window) const;
  // RunZebWindowUntil, the drive silent once it has had every request and answered not the last.
  bool RunUntil(TZebConfiguratorAppForm& window, const std::function<bool()>& done);

  ManualTimerClock clock_;
  sim::DriveModel drive_;
  sim::DriveEditionTable table_;
  std::optional<sim::SimulatedEditionDrive> edition_;  // the configurator's drive
  sim::PtyTransport line_;
};

}  // namespace tav::test
