#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/forms/login/device_login_dialog.h"
#include "app/forms/program_forms.h"
#include "edition/forms/table/zeb_app_form.h"
#include "tests/app/forms/main_form_login_fixture.h"

namespace tav {
namespace {

class MainFormEditionShellTest : public testing::Test, public test::MainFormLoginFixture {};

// The edition's table window logs in through the main form's login dialog, which asks for the
// user and password a drive's profile needs; its port opens the device with the edition's online
// profile.
TEST_F(MainFormEditionShellTest, TheTableWindowsLoginOpensThePortOfTheLoginDialog) {
  request_login_ = [] { ProgramForms.ZebAppForm->LoginAct->Execute(); };
  ExpectDialog([](TDeviceLoginDialog& dialog) {
    dialog.RS232Radio->UserClick();
    dialog.CbRSPort->UserSelect(2);  // "COM3"
    dialog.UserEdt->UserEditText("USER");
  });
  ExpectLoginWindow();
  EXPECT_EQ(Login(1, {"-NoAuto", "-INIFile:NoServices.ini"}).devices,
            std::vector<std::string>{"BOX1 on COM3 (USER)"});
}

}  // namespace
}  // namespace tav
