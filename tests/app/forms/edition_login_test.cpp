// The Zeb edition's program run (-INIFile:Zeb.ini): its window opens a configuration file given
// on the command line, and its Login action goes through the main form's login dialog to a
// drive; either way the device has the edition's profile and the window shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/forms/login/device_login_dialog.h"
#include "device/devices/device.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "tests/app/forms/edition_drive_fixture.h"
#include "tests/app/forms/main_form_login_fixture.h"
#include "ui/lists/list_view.h"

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

TWindowView ViewOf(TZebConfiguratorAppForm& window) {
  TWindowView view;
  EXPECT_NE(window.Device(), nullptr);
  if (!window.Device()) return view;
  view.configurator = window.Device()->HasService("ZebConfiguratorService");
  view.device = window.Device()->GetDisplayName();
  view.state = window.ActStateValueLbl->Caption();
  view.axis_name = window.AxisNameEdt->Text();
  for (int i = 0; i < window.ListView->Count(); ++i) {
    const std::string name = window.ListView->Item(i)->SubItem(0);
    if (!name.empty()) view.entries.push_back(name);
  }
  return view;
}

class EditionLoginTest : public testing::Test, public test::MainFormLoginFixture {
 protected:
  EditionLoginTest() : MainFormLoginFixture(test::TProgramRun::ShippedProgramFolder()) {
    after_edition_login_ = [this](TZebConfiguratorAppForm& window) { view_ = ViewOf(window); };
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

class EditionDriveLoginTest : public testing::Test, public test::EditionDriveFixture {};

// The drive that drive_sim --edition serves, on "COM3" of the login dialog.
TEST_F(EditionDriveLoginTest, TheWindowsLoginReachesTheDriveThroughTheLoginDialog) {
  TWindowView view;
  const test::TLoginOutcome outcome =
      LoginToDrive([&view](TZebConfiguratorAppForm& window) { view = ViewOf(window); });
  EXPECT_EQ(outcome.devices.size(), 1u);
  EXPECT_TRUE(view.configurator);
  EXPECT_EQ(view.device, "Simulated drive on COM3 (USER)");
  EXPECT_EQ(view.entries, (std::vector<std::string>{"Out", "Back", "Home"}));
}

}  // namespace
}  // namespace tav
