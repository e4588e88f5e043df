// The Zeb edition's program run (-INIFile:Zeb.ini): its window opens a configuration file given
// on the command line, and its Login action goes through the main form's login dialog to a
// drive; either way the device has the edition's profile and the window shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/forms/login/device_login_dialog.h"
#include "app/forms/main_form.h"
#include "comm/ports/rs_driver.h"
#include "comm/server/vesk_server.h"
#include "device/devices/device.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "tests/app/forms/main_form_login_fixture.h"
#include "tests/sim/drive_edition_table.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/pty_transport.h"
#include "tests/sim/drives/simulated_drive.h"
#include "tests/sim/drives/simulated_edition_drive.h"
#include "tests/support/manual_timer_clock.h"

namespace tav {
namespace {

// What the edition's window showed once the login had ended.
struct TWindowView {
  bool configurator = false;  // the device has the edition's profile
  std::string device;
  std::string state;
  std::string axis_name;
  std::vector<std::string> entries;  // the names of the table's rows that have one
};

class EditionLoginTest : public testing::Test, public test::MainFormLoginFixture {
 protected:
  EditionLoginTest() : MainFormLoginFixture(test::TProgramRun::ShippedProgramFolder()) {
    after_edition_login_ = [this](TZebConfiguratorAppForm& window) {
      ASSERT_NE(window.Device(), nullptr);
      view_.configurator = window.Device()->HasService("ZebConfiguratorService");
      view_.device = window.Device()->GetDisplayName();
      view_.state = window.ActStateValueLbl->Caption();
      view_.axis_name = window.AxisNameEdt->Text();
      for (int i = 0; i < window.ListView->Count(); ++i) {
        const std::string name = window.ListView->Item(i)->SubItem(0);
        if (!name.empty()) view_.entries.push_back(name);
      }
    };
  }

  TWindowView view_;
};

TEST_F(EditionLoginTest, TheSampleGivenOnTheCommandLineOpensOfflineInTheEditionsWindow) {
  // As the README starts it: from the folder above the program's, by a relative path.
  std::filesystem::current_path(test::TProgramRun::ShippedProgramFolder() + "..");
  ExpectDialog([](TDeviceLoginDialog& dialog) { dialog.UserEdt->UserEditText("GUEST"); });
  ExpectLoginWindow();
  ExpectImport("The configuration was imported");  // no warning: the file fits its trees
  const test::TLoginOutcome outcome =
      Login(0, {"-NoAuto", "-INIFile:Zeb.ini", "-TVK:program/Samples/ZebSample.tvk"});
  EXPECT_EQ(outcome.devices.size(), 1u);
  EXPECT_TRUE(view_.configurator);
  EXPECT_EQ(view_.state, "Offline");
  EXPECT_EQ(view_.axis_name, "Sample axis");
}

// The drive that drive_sim --edition serves, on "COM3" of the login dialog; the timer clock
// stands still, so that no answer comes too late however slow the machine.
TEST_F(EditionLoginTest, TheWindowsLoginReachesTheDriveThroughTheLoginDialog) {
  test::ManualTimerClock clock;
  sim::DriveModel drive;
  sim::DriveEditionTable table;
  const sim::SimulatedEditionDrive edition(drive, table,
                                           test::TProgramRun::ShippedProgramFolder() + "Firmware");
  sim::PtyTransport line(drive);
  std::filesystem::create_directories(run_.data_home.Path("Tavrio/Revuzaviz - 1.0"));
  run_.data_home.WriteFile("Tavrio/Revuzaviz - 1.0/ViewConfig.ini",
                           "[D /SerialPorts [D /COM3 '" + line.DevicePath() + "' ] ]");
  ExpectDialog([](TDeviceLoginDialog& dialog) {
    dialog.RS232Radio->UserClick();
    dialog.CbRSPort->UserSelect(2);  // "COM3"
    dialog.UserEdt->UserEditText("USER");
    dialog.PasswordEdt->UserEditText(sim::SimulatedDrive::kUserPassword);
  });
  ExpectLoginWindow();
  const test::TLoginOutcome outcome = Login(1, {"-NoAuto", "-INIFile:Zeb.ini"}, [] {
    auto& driver =
        dynamic_cast<TRsDriver&>(*MainForm->System().VeskServer().GetPortDriver("COM3"));
    driver.SetOpenDelay(0);
    driver.SetByteGap(5000);  // a loaded machine may pause within a frame
  });
  EXPECT_EQ(outcome.devices.size(), 1u);
  EXPECT_TRUE(view_.configurator);
  EXPECT_EQ(view_.device, "Simulated drive on COM3 (USER)");
  EXPECT_EQ(view_.entries, (std::vector<std::string>{"Out", "Back", "Home"}));
}

}  // namespace
}  // namespace tav
