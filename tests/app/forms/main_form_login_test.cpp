#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/forms/login/device_login_dialog.h"
#include "app/forms/login/login_info_form.h"
#include "app/forms/main_form.h"
#include "script/paths/program_path.h"
#include "tests/app/forms/main_form_login_fixture.h"
#include "ui/application.h"

namespace tav {
namespace {

class MainFormLoginTest : public testing::Test, public test::MainFormLoginFixture {};

TEST_F(MainFormLoginTest, AGuestOpensAnOfflineFileWithoutAPassword) {
  const std::string file = ConfigFile("v3.tvk", "/Version 3 /L1PW 'u1' /L2PW 's2'");
  ExpectOfflineDialog(file, "guest", "");
  ExpectLoginWindow();
  const test::TLoginOutcome outcome = Login();
  EXPECT_EQ(outcome.devices, std::vector<std::string>{"BOX1 offline"});
  ASSERT_FALSE(outcome.info.empty());
  EXPECT_EQ(outcome.info.front(), "Please wait ...");
  EXPECT_EQ(outcome.info.back(), "Login process successfull completed!");
}

TEST_F(MainFormLoginTest, TheDeveloperOpensAnOfflineFileWithTheDeveloperPassword) {
  const std::string file = ConfigFile("v3.tvk", "/Version 3");
  ExpectOfflineDialog(file, "DEVELOPER", "dev-secret");
  ExpectLoginWindow();
  EXPECT_EQ(Login().devices, std::vector<std::string>{"BOX1 offline"});
}

TEST_F(MainFormLoginTest, TheDialogKeepsAWrongDeveloperPasswordAndCancelOpensNothing) {
  run_.dialogs.ExpectModal("DeviceLoginDialog", [](TForm& form) {
    auto& dialog = dynamic_cast<TDeviceLoginDialog&>(form);
    dialog.UserEdt->UserEditText("DEVELOPER");
    dialog.PasswordEdt->UserEditText("guess");
    dialog.OKBtn->Click();
    EXPECT_FALSE(dialog.ModalEnded());
    dialog.Button1->Click();
  });
  run_.dialogs.ExpectMessage("Wrong password!", mrOk);
  EXPECT_EQ(Login().devices, std::vector<std::string>{});
}

TEST_F(MainFormLoginTest, ALoginRequestWhileADeviceOpensIsIgnored) {
  const std::string file = ConfigFile("v3.tvk", "/Version 3");
  ExpectOfflineDialog(file, "GUEST", "");
  run_.dialogs.ExpectModal("LoginInfoForm", [](TForm& form) {
    EXPECT_FALSE(MainForm->IsReady());
    MainForm->RequestLogin(nullptr, "TavrioOnline");  // no second dialog
    auto& info = dynamic_cast<TLoginInfoForm&>(form);
    RequireApplication().RunUntil([&info] { return info.CloseBtn->Enabled(); });
  });
  EXPECT_EQ(Login().devices, std::vector<std::string>{"BOX1 offline"});
}

TEST_F(MainFormLoginTest, TheSecondDeviceIsBox2) {
  const std::string file = ConfigFile("v3.tvk", "/Version 3 /L2PW 's2'");
  ExpectOfflineDialog(file, "service", "s2");
  ExpectLoginWindow();
  ExpectOfflineDialog(file, "SERVICE", "s2");
  ExpectLoginWindow();
  EXPECT_EQ(Login(2).devices, (std::vector<std::string>{"BOX1 offline", "BOX2 offline"}));
}

TEST_F(MainFormLoginTest, ACANLoginOnTheMACIDOfAnOpenCANDeviceWarnsAndCreatesNothing) {
  const auto can_login = [](TDeviceLoginDialog& dialog) {
    dialog.CANRadio->UserClick();
    dialog.CBDevMACID->UserSelect(5);
    dialog.UserEdt->UserEditText("GUEST");
  };
  ExpectDialog(can_login);
  ExpectLoginWindow();
  ExpectDialog(can_login);
  run_.dialogs.ExpectMessage("You are already logged in a device with CAN ID = 5!", mrOk);
  EXPECT_EQ(Login(2, {"-NoAuto", "-INIFile:NoServices.ini"}).devices,
            std::vector<std::string>{"BOX1, ID 5 on CAN (GUEST)"});
}

TEST_F(MainFormLoginTest, TheStartFileOpensOfflineWithTheOtherChoicesDisabled) {
  const std::string file = ConfigFile("start.tvk", "/Version 3");
  ExpectDialog([file](TDeviceLoginDialog& dialog) {
    EXPECT_TRUE(dialog.OfflineRadio->Checked());
    EXPECT_EQ(dialog.OfflineEdit->Text(), file);
    EXPECT_TRUE(dialog.OfflineEdit->ReadOnly());
    EXPECT_FALSE(dialog.RS232Radio->Enabled());
    EXPECT_FALSE(dialog.CANRadio->Enabled());
    EXPECT_FALSE(dialog.ETHRadio->Enabled());
    EXPECT_FALSE(dialog.OfflineBtn->Enabled());
    dialog.UserEdt->UserEditText("GUEST");
  });
  ExpectLoginWindow();
  EXPECT_EQ(Login(0, {"-NoAuto", "-TVK:" + file}).devices,
            std::vector<std::string>{"BOX1 offline"});
}

TEST_F(MainFormLoginTest, AnOfflineRequestOpensTheChosenFileWithoutTheDialog) {
  const std::string file = ConfigFile("chosen.tvk", "/Version 3");
  request_login_ = [] { MainForm->RequestLogin(nullptr, "TavrioOffline"); };
  run_.dialogs.ExpectFileDialog(file);
  ExpectLoginWindow();
  EXPECT_EQ(Login().devices, std::vector<std::string>{"BOX1 offline"});
}

TEST_F(MainFormLoginTest, ALoginOnAPortOpensTheProfileWithoutAsking) {
  request_login_ = [] { MainForm->RequestLoginOnPort(nullptr, "TavrioOnline", "COM3"); };
  EXPECT_EQ(Login(1, {"-NoAuto", "-INIFile:NoServices.ini"}).devices,
            std::vector<std::string>{"BOX1"});
}

TEST_F(MainFormLoginTest, TheCreationOfOfflineConfigurationsLeavesTheMainTaskReady) {
  int requests = 0;
  request_login_ = [&requests] {
    MainForm->RequestLogin(nullptr,
                           requests++ == 0 ? "TavrioCreateOffline" : "TavrioCreateOfflineOldRel");
  };
  EXPECT_EQ(Login(2).devices, std::vector<std::string>{});
}

// An offline login that the main task refuses with a message, leaving no device.
struct TRefusal {
  const char* name;
  const char* info;  // the file's "Info" entries; nullptr: no file
  const char* id;
  const char* password;
  const char* message;
};

std::ostream& operator<<(std::ostream& out, const TRefusal& refusal) {
  return out << refusal.name;
}

class MainFormLoginRefusalTest : public MainFormLoginTest,
                                 public testing::WithParamInterface<TRefusal> {};

TEST_P(MainFormLoginRefusalTest, ShowsTheMessageAndLeavesNoDevice) {
  const TRefusal& refusal = GetParam();
  const std::string file = refusal.info ? ConfigFile("config.tvk", refusal.info)
                                        : ProgramPath(run_.data_home.Path("missing.tvk"));
  ExpectOfflineDialog(file, refusal.id, refusal.password);
  run_.dialogs.ExpectMessage(refusal.message, mrOk);
  EXPECT_EQ(Login().devices, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Table, MainFormLoginRefusalTest,
    testing::Values(
        TRefusal{"WrongUserPassword", "/Version 3 /L1PW 'u1'", "USER", "u2", "Wrong password!"},
        TRefusal{"UserWithoutStoredPassword", "/Version 3", "USER", "u1", "Wrong password!"},
        TRefusal{"OldVersion", "/Version 2", "GUEST", "",
                 "Login aborted!\r Old configuration format version! This configuration cannot "
                 "be opened!"},
        TRefusal{"NewerVersionWithoutRelease", "/Version 4", "GUEST", "",
                 "Login aborted!\r Unknown configuration format version!"},
        TRefusal{"NewerVersionWithRelease", "/Version 4 /FirmwareRelease '1.5'", "GUEST", "",
                 "This configuration was set up with the software version: 1.5 and cannot be "
                 "opened.\rPlease update "},
        TRefusal{"MissingFile", nullptr, "GUEST", "", "missing.tvk was not found!"}),
    [](const testing::TestParamInfo<TRefusal>& param) { return std::string(param.param.name); });

TEST_F(MainFormLoginTest, TheAutomaticLoginOpensItsProfileOnItsPortWithoutAWaitWindow) {
  EXPECT_EQ(Login(0, {"-NoAuto", "-INIFile:AutoLogin.ini"}).devices,
            std::vector<std::string>{"Box1 on COM3"});
}

}  // namespace
}  // namespace tav
