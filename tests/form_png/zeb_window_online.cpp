/*
 * Renders a configurator window from a live session: a simulated drive is put behind a
 * pseudo-terminal, the settings map a serial port name to it, and the whole program runs in this
 * process. The callback given to the run does the work in order: tune the port driver, log in,
 * wait for the device, wait for the window's content, save, close. Simulation objects are set up
 * first, because the program reaches the drive only through the port. Each wait can give up, and
 * the result then stays false.
 */
#include "tests/form_png/zeb_window_online.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/forms/main_form.h"
#include "comm/ports/rs_driver.h"
#include "comm/server/vesk_server.h"
#include "device/devices/device_manager.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "tests/app/forms/edition_drive_fixture.h"
#include "tests/app/program_run.h"
#include "tests/form_png/program_wait.h"
#include "tests/sim/drive_edition_table.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/pty_transport.h"
#include "tests/sim/drives/simulated_drive.h"
#include "tests/sim/drives/simulated_edition_drive.h"
#include "tests/support/manual_timer_clock.h"
#include "ui/application.h"
#include "ui/qt/qt_back_end.h"

namespace tav::form_png {

namespace {

constexpr uint16_t kWarningWord = 6013;
constexpr uint16_t kUserPasswordUpid = 0x0CC0;
constexpr uint16_t kUserPasswordStringUpid = 0x7044;

// Whether the window shows what the picture is of: the live values, the entries and the warning.
bool Complete(const TZebConfiguratorAppForm& form) {
  // The count is tested before the third entry (index 2) is read, so a list still filling yields
  // false instead of an access past its end.
  return form.MainPanel->Visible() && form.StatusMsgLbl->Visible() &&
         !form.ActPosValueLbl->Caption().empty() && form.ListView->Count() > 2 &&
         !form.ListView->Item(2)->SubItem(0).empty();
}

}  // namespace

bool RenderZebWindowOnline(const std::function<bool(QWidget& window)>& save, bool table_drive) {
  test::ManualTimerClock clock;  // no answer of the drive comes too late on a loaded machine
  sim::DriveModel drive;
  sim::DriveEditionTable table;
  const std::string folder = test::TProgramRun::ShippedProgramFolder();
  std::optional<sim::SimulatedEditionDrive> edition;
  if (table_drive) {
    sim::SimulatedDrive::SetUp(drive, folder + "Firmware/Zeb_T1_V01S02.IN2");
    drive.ZebTable().Preset();
  } else {
    // Declared after the clock, drive and table it is given, the optional is destroyed before
    // them. It stays empty for the table drive.
    edition.emplace(drive, table, folder + "Firmware", [&clock] { return clock.Now(); });
    // The explicit length 2 keeps the zero byte, which a plain literal would lose. With the low
    // byte first, the word is 0x0008.
    drive.Memory().SetParameter(kWarningWord, std::string("\x08\x00", 2));  // bit 3
  }
  // The program's login on a port names the user level without a password.
  drive.Memory().SetParameter(kUserPasswordUpid, "");
  drive.Memory().SetParameter(kUserPasswordStringUpid, "");
  sim::PtyTransport line(drive);
  test::TProgramRun run(
      [](TApplication& application) { return std::make_shared<TQtBackEnd>(application); },
      folder);
  std::filesystem::create_directories(run.data_home.Path("Tavrio/Revuzaviz - 1.0"));
  run.data_home.WriteFile("Tavrio/Revuzaviz - 1.0/ViewConfig.ini",
                          "[D /ViewConfig [D /Language 'English' /InfoSysLanguage 'English' "
                          "/UnitSystem 'Metric' ] "
                          "/SerialPorts [D /COM3 '" + line.DevicePath() + "' ] ]");
  bool saved = false;
  const int status = run.Run({"-NoAuto", "-INIFile:Zeb.ini"}, [&] {
    // The reference cast throws if the port has another driver class. Both settings are made
    // before the login request.
    auto& driver =
        dynamic_cast<TRsDriver&>(*MainForm->System().VeskServer().GetPortDriver("COM3"));
    driver.SetOpenDelay(0);
    driver.SetByteGap(5000);  // a loaded machine may pause within a frame
    TZebConfiguratorAppForm* window = MainForm->ZebWindow();
    if (!window) return;
    TDeviceManager& devices = MainForm->System().DeviceManager();
    MainForm->RequestLoginOnPort(nullptr, "ZebOnline", "COM3");
    const bool opened = Await(
        [&] {
          // The count rules out the state before a device exists, and the null opening device
          // rules out one still being opened.
          return devices.GetDeviceCount() > 0 && MainForm->IsReady() &&
                 MainForm->OpeningDevice() == nullptr;
        },
        "the login to the drive");
    const auto complete = [window, table_drive] {
      return table_drive ? window->ServiceReasonPnl->Visible() : Complete(*window);
    };
    if (opened && window->Service()) {
      if (test::RunZebWindowUntil(clock, *window, complete)) {
        for (int pass = 0; pass < 3; ++pass) {
          // The empty call gives HandleMessage something to handle in each pass.
          RequireApplication().Post([] {});
          RequireApplication().HandleMessage();
        }
        saved = save(*TQtBackEnd::Widget(*window));
      } else {
        std::fprintf(stderr, "form_png: gave up waiting for the window to show the drive\n");
      }
    }
    window->Close();  // the edition's window ends the program
    // Await stands before saved so that a failed save cannot short-circuit the wait for the
    // program's end.
    saved = Await([] { return RequireApplication().Terminated(); },
                  "the program's end after its window closed") &&
            saved;
  });
  return status == 0 && saved;
}

}  // namespace tav::form_png
