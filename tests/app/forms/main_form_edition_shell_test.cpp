#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/forms/login/choose_port_form.h"
#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "edition/forms/table/zeb_app_form.h"
#include "tests/app/forms/main_form_login_fixture.h"

namespace tav {
namespace {

class MainFormEditionShellTest : public testing::Test, public test::MainFormLoginFixture {};

// The edition's table window logs in through the main form: the port dialog offers the ports of
// the settings' login section under the window's caption, and its choice opens the device.
TEST_F(MainFormEditionShellTest, TheTableWindowsLoginOpensTheChosenPort) {
  std::vector<std::string> ports;
  std::string caption;
  request_login_ = [] { ProgramForms.ZebAppForm->LoginAct->Execute(); };
  run_.dialogs.ExpectModal("ChoosePortForm", [&](TForm& form) {
    auto& dialog = dynamic_cast<TChoosePortForm&>(form);
    caption = dialog.Caption();
    for (int i = 0; i < dialog.ComPortCbo->Items().Count(); ++i) {
      ports.push_back(dialog.ComPortCbo->Items()[i]);
    }
    dialog.ComPortCbo->UserSelect(2);
    dialog.Button1->Click();
  });
  std::string opened;
  after_login_ = [&](TTreeAppForm&) {
    TDeviceManager& devices = MainForm->System().DeviceManager();
    if (devices.GetDeviceCount() > 0) opened = devices.GetDeviceAtIndex(0).GetDisplayName();
  };
  EXPECT_EQ(Login(1, {"-NoAuto", "-INIFile:NoServices.ini"}).devices,
            std::vector<std::string>{"BOX1"});
  EXPECT_EQ(caption, "Choose Port");
  EXPECT_EQ(ports, (std::vector<std::string>{"COM1", "COM2", "COM3", "CAN"}));
  EXPECT_EQ(opened, "BOX1 on COM3 (USER)");  // the profile "ZebOnline" on the chosen port
}

}  // namespace
}  // namespace tav
