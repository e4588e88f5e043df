/*
 * Runs the edition's program against a simulated drive in the same process, on a clock moved by
 * hand. The constructor ties the drive to "COM3" through a pseudo-terminal and writes the
 * configuration that names it, so both stand before a login starts. A login first queues the
 * answers to its dialog, then starts, and the test's check gets the window only once that shows
 * the drive. The waits here share one bounded loop, which steps the clock only while no answer is
 * due; the configurator's drive reads the same clock, so its motion keeps pace with the program's
 * timers.
 */
#include "tests/app/forms/edition_drive_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "app/forms/login/device_login_dialog.h"
#include "app/forms/main_form.h"
#include "comm/ports/rs_driver.h"
#include "comm/server/vesk_server.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "device/status/status_service.h"
#include "edition/configurator/zeb_configurator_service.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "edition/service/zeb_service.h"
#include "tests/app/bounded_loop.h"
#include "tests/sim/drives/simulated_drive.h"
#include "ui/application.h"

namespace tav::test {

bool RunZebWindowUntil(ManualTimerClock& clock, TZebConfiguratorAppForm& window,
                       const std::function<bool()>& done,
                       const std::function<bool()>& drive_silent) {
  // done is asked first on each pass, so the clock does not move again once it holds.
  return RunLoopBounded([&] {
    if (done()) return true;
    RequireApplication().Post([] {});  // the loop comes back at once, with or without work
    TZebConfiguratorService* zeb = window.Service();
    TDevice* device = window.Device();
    // Without a service or a device the pass ends before the clock is touched, so whatever done
    // waits for must then come about without a step of this clock.
    if (!zeb || !device) return false;
    const auto& variables =
        dynamic_cast<const TVariableService&>(device->GetService("VariableService"));
    const auto& status = dynamic_cast<const TStatusService&>(device->GetService("StatusService"));
    // Waiting for its pause, its turn or a poll that shows the firmware started is no answer
    // awaited; what it latched meanwhile waits for that pause to end.
    const TZebConfiguratorService::TWorkerState state = zeb->State();
    const bool idle = state == TZebConfiguratorService::wsFirmwareStarting ||
                      state == TZebConfiguratorService::wsIdle ||
                      (state == TZebConfiguratorService::wsLiveRead && zeb->Latch() == 0);
    // The position table service is optional, so it is asked for before it is fetched; a null
    // table counts as asking nothing.
    const auto* table = device->HasService("ZebService")
                            ? dynamic_cast<const TZebService*>(&device->GetService("ZebService"))
                            : nullptr;
    const bool table_asks = table && table->RequestState() != zsIdle &&
                            table->RequestState() != zsPause;
    // Silence overrides whatever is awaited: a request in flight would otherwise hold the clock
    // for good and its time-out could never pass. With the drive silent, 1000 ms go by in 50 steps
    // of 20 ms.
    const bool awaited = (!idle || variables.TransferRunning() || variables.TransferPending() ||
                          status.PollState() == TStatusService::plInFlight || table_asks) &&
                         !(drive_silent && drive_silent());
    // Only once every timer due has fired: the program's steps keep pace with its clock.
    if (!awaited && clock.CaughtUp()) clock.Advance(20);
    return false;
  });
}

EditionDriveFixture::EditionDriveFixture(TProgramRun::TBackEndFactory back_end,
                                         TEditionDrive kind)
    : MainFormLoginFixture(TProgramRun::ShippedProgramFolder(), std::move(back_end)),
      line_(drive_) {
  const std::string firmware = TProgramRun::ShippedProgramFolder() + "Firmware";
  // edition_ stays empty for the table drive, and WindowShowsDrive tells the two kinds apart by
  // that.
  if (kind == TEditionDrive::kConfigurator) {
    edition_.emplace(drive_, table_, firmware, [this] { return clock_.Now(); });
  } else {
    sim::SimulatedDrive::SetUp(drive_, firmware + "/Zeb_T1_V01S02.IN2");
    drive_.ZebTable().Preset();
  }
  std::filesystem::create_directories(run_.data_home.Path("Tavrio/Revuzaviz - 1.0"));
  run_.data_home.WriteFile("Tavrio/Revuzaviz - 1.0/ViewConfig.ini",
                           "[D /ViewConfig [D /UnitSystem 'Metric' ] /SerialPorts [D /COM3 '" +
                               line_.DevicePath() + "' ] ]");
}

// Only queues the answers, so it has to come before the step that opens the dialog.
void EditionDriveFixture::ExpectLoginToDrive() {
  ExpectDialog([](TDeviceLoginDialog& dialog) {
    dialog.RS232Radio->UserClick();
    dialog.CbRSPort->UserSelect(2);  // "COM3"
    dialog.UserEdt->UserEditText("USER");
    dialog.PasswordEdt->UserEditText(sim::SimulatedDrive::kUserPassword);
  });
  ExpectLoginWindow();
}

bool EditionDriveFixture::RunUntil(TZebConfiguratorAppForm& window,
                                   const std::function<bool()>& done) {
  const TVeskServer& server = MainForm->System().VeskServer();
  return RunZebWindowUntil(clock_, window, done, [this, &server] {
    return drive_.LastRequestUnanswered(server.TelegramsSent());
  });
}

bool EditionDriveFixture::WindowShowsDrive(const TZebConfiguratorAppForm& window) const {
  if (!edition_) return window.ServiceReasonPnl->Visible();
  // The count is checked before Item(0) is read, as the list may still be empty.
  return window.MainPanel->Visible() && window.ListView->Count() > 0 &&
         !window.ListView->Item(0)->SubItem(0).empty() &&
         !window.ActStateValueLbl->Caption().empty();
}

TLoginOutcome EditionDriveFixture::LoginToDrive(
    const std::function<void(TZebConfiguratorAppForm& window)>& check) {
  ExpectLoginToDrive();
  // check is captured by value because the callback is stored and runs later, within Login. A
  // failed ASSERT_TRUE leaves the lambda, so check is not run on a window that never filled.
  after_edition_login_ = [this, check](TZebConfiguratorAppForm& window) {
    ASSERT_TRUE(RunUntil(window, [&] { return WindowShowsDrive(window); }));
    check(window);
  };
  return Login(1, {"-NoAuto", "-INIFile:Zeb.ini"}, [] {
    // The cast to a reference throws if the port has another kind of driver.
    auto& driver =
        dynamic_cast<TRsDriver&>(*MainForm->System().VeskServer().GetPortDriver("COM3"));
    driver.SetOpenDelay(0);
    driver.SetByteGap(5000);  // a loaded machine may pause within a frame
  });
}

bool EditionDriveFixture::LoginAgain(TZebConfiguratorAppForm& window) {
  ExpectLoginToDrive();
  window.LoginAct->Execute();
  // WindowShowsDrive looks at the controls alone, so the main form's readiness and the device are
  // asked for as well.
  return RunUntil(window, [&] {
    return MainForm->IsReady() && window.Device() && WindowShowsDrive(window);
  });
}

}  // namespace tav::test
