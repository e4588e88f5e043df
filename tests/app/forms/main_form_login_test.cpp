/*
 * Logs in through the running program and checks which devices, messages and tree items are left.
 * A test first writes or picks a configuration file and queues the answers to the dialogs it
 * expects, then calls Login and compares the outcome. The fixture reports a mismatch between
 * queued and shown dialogs when it is destroyed, so leaving out an answer also states that the
 * dialog must not appear. Two tables run the same steps over refused logins and over logins with
 * different ids.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/forms/login/device_login_dialog.h"
#include "app/forms/login/login_info_form.h"
#include "app/forms/main_form.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "script/paths/program_path.h"
#include "tests/app/forms/main_form_login_fixture.h"
#include "ui/application.h"

namespace tav {
namespace {

// Not empty, so ExpectImport waits for this message instead of the result box with warnings.
constexpr char kImported[] = "The configuration was imported";

// testing::Test is the first base and so is destroyed last, after the login fixture's destructor
// has made its final check.
class MainFormLoginTest : public testing::Test, public test::MainFormLoginFixture {};

TEST_F(MainFormLoginTest, AGuestOpensAnOfflineFileWithoutAPassword) {
  // The file holds two password entries, and the guest still gets in with an empty password.
  const std::string file = ConfigFile("v3.tvk", "/Version 3 /L1PW 'u1' /L2PW 's2'");
  ExpectOfflineDialog(file, "guest", "");
  ExpectLoginWindow();
  ExpectImport(kImported);
  const test::TLoginOutcome outcome = Login();
  EXPECT_EQ(outcome.devices, std::vector<std::string>{"BOX1 offline"});
  // Stops the test here on an empty list, since front() and back() need at least one line.
  ASSERT_FALSE(outcome.info.empty());
  EXPECT_EQ(outcome.info.front(), "Please wait ...");
  // Compared letter for letter with the program's text, so the wording can only change in both
  // places together.
  EXPECT_EQ(outcome.info.back(), "Login process successfull completed!");
}

TEST_F(MainFormLoginTest, TheDeveloperOpensAnOfflineFileWithTheDeveloperPassword) {
  // This file holds no password entry, so the accepted password cannot come from it.
  const std::string file = ConfigFile("v3.tvk", "/Version 3");
  ExpectOfflineDialog(file, "DEVELOPER", "dev-secret");
  ExpectLoginWindow();
  ExpectImport(kImported);
  EXPECT_EQ(Login().devices, std::vector<std::string>{"BOX1 offline"});
}

TEST_F(MainFormLoginTest, TheDialogKeepsAWrongDeveloperPasswordAndCancelOpensNothing) {
  // Queued directly, because ExpectDialog would press OK as its last step and this dialog has to
  // be left through another button.
  run_.dialogs.ExpectModal("DeviceLoginDialog", [](TForm& form) {
    auto& dialog = dynamic_cast<TDeviceLoginDialog&>(form);
    dialog.UserEdt->UserEditText("DEVELOPER");
    dialog.PasswordEdt->UserEditText("guess");
    dialog.OKBtn->Click();
    // The refused OK must leave the dialog open, so that the user can try again.
    EXPECT_FALSE(dialog.ModalEnded());
    dialog.Button1->Click();
  });
  run_.dialogs.ExpectMessage("Wrong password!", mrOk);
  // With no device in the tree, Login queues no closing question either.
  EXPECT_EQ(Login().devices, std::vector<std::string>{});
}

TEST_F(MainFormLoginTest, ALoginRequestWhileADeviceOpensIsIgnored) {
  const std::string file = ConfigFile("v3.tvk", "/Version 3");
  ExpectOfflineDialog(file, "GUEST", "");
  // Takes the place of ExpectLoginWindow, so that the second request is made while the device is
  // still opening.
  run_.dialogs.ExpectModal("LoginInfoForm", [](TForm& form) {
    EXPECT_FALSE(MainForm->IsReady());
    // One answer for the login dialog was queued and is used up by now, so another dialog would
    // find none.
    MainForm->RequestLogin(nullptr, "TavrioOnline");  // no second dialog
    auto& info = dynamic_cast<TLoginInfoForm&>(form);
    // Lets the login that is under way reach its end before the answer returns.
    RequireApplication().RunUntil([&info] { return info.CloseBtn->Enabled(); });
  });
  ExpectImport(kImported);
  EXPECT_EQ(Login().devices, std::vector<std::string>{"BOX1 offline"});
}

TEST_F(MainFormLoginTest, TheSecondDeviceIsBox2) {
  const std::string file = ConfigFile("v3.tvk", "/Version 3");
  ExpectOfflineDialog(file, "guest", "");
  ExpectLoginWindow();
  ExpectImport(kImported);
  // The same file opens a second time, now with the id in capitals: the number in the caption
  // counts devices, not files, and both spellings of the guest are accepted.
  ExpectOfflineDialog(file, "GUEST", "");
  ExpectLoginWindow();
  ExpectImport(kImported);
  // The extra parentheses keep the macro from splitting the list at its comma.
  EXPECT_EQ(Login(2).devices, (std::vector<std::string>{"BOX1 offline", "BOX2 offline"}));
}

TEST_F(MainFormLoginTest, ACANLoginOnTheMACIDOfAnOpenCANDeviceWarnsAndCreatesNothing) {
  // One answer serves both logins, so they differ only in what is already open: the first finds
  // the address free, the second finds it taken.
  const auto can_login = [](TDeviceLoginDialog& dialog) {
    dialog.CANRadio->UserClick();
    dialog.CBDevMACID->UserSelect(5);
    dialog.UserEdt->UserEditText("GUEST");
  };
  ExpectDialog(can_login);
  // Queued once for two logins, because the second is refused before a login window is shown.
  ExpectLoginWindow();
  ExpectDialog(can_login);
  run_.dialogs.ExpectMessage("You are already logged in a device with CAN ID = 5!", mrOk);
  EXPECT_EQ(Login(2, {"-NoAuto", "-INIFile:NoServices.ini"}).devices,
            std::vector<std::string>{"BOX1, ID 5 on CAN (GUEST)"});
}

TEST_F(MainFormLoginTest, TheStartFileOpensOfflineWithTheOtherChoicesDisabled) {
  const std::string file = ConfigFile("start.tvk", "/Version 3");
  // The checks run before the user name is typed, so they see the dialog as the program prepared
  // it. The file and the offline choice are already set, and the name is all that is left to fill
  // in.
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
  ExpectImport(kImported);
  // No login is asked for: the start parameter brings up the dialog by itself, and Login waits for
  // its result before it collects.
  EXPECT_EQ(Login(0, {"-NoAuto", "-TVK:" + file}).devices,
            std::vector<std::string>{"BOX1 offline"});
}

TEST_F(MainFormLoginTest, AnOfflineRequestOpensTheChosenFileWithoutTheDialog) {
  const std::string file = ConfigFile("chosen.tvk", "/Version 3");
  // MainForm is read when the request runs; the program has not started yet when the test sets
  // this up.
  request_login_ = [] { MainForm->RequestLogin(nullptr, "TavrioOffline"); };
  // Answers the file selection. No answer is queued for the login dialog, which must stay away.
  run_.dialogs.ExpectFileDialog(file);
  ExpectLoginWindow();
  ExpectImport(kImported);
  EXPECT_EQ(Login().devices, std::vector<std::string>{"BOX1 offline"});
}

TEST_F(MainFormLoginTest, ALoginOnAPortOpensTheProfileWithoutAsking) {
  // Neither a login dialog nor a login window is expected here, as the port comes with the
  // request.
  request_login_ = [] { MainForm->RequestLoginOnPort(nullptr, "TavrioOnline", "COM3"); };
  EXPECT_EQ(Login(1, {"-NoAuto", "-INIFile:NoServices.ini"}).devices,
            std::vector<std::string>{"BOX1"});
}

// An offline login that the main task refuses with a message, leaving no device.
struct TRefusal {
  // Becomes part of the test's name, so it has to be unique in the table and made of letters,
  // digits or underscores.
  const char* name;
  const char* file;  // of the test data; nullptr: a file that does not exist
  const char* id;
  const char* password;
  const char* message;
};

// Lets GoogleTest print the row by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const TRefusal& refusal) {
  return out << refusal.name;
}

// Adds the parameter interface alone, because MainFormLoginTest already brings testing::Test;
// TestWithParam would add it a second time.
class MainFormLoginRefusalTest : public MainFormLoginTest,
                                 public testing::WithParamInterface<TRefusal> {};

TEST_P(MainFormLoginRefusalTest, ShowsTheMessageAndLeavesNoDevice) {
  const TRefusal& refusal = GetParam();
  // A null file stands for a path in the temporary folder at which this test writes nothing.
  const std::string file = refusal.file ? TestConfigFile(refusal.file)
                                        : ProgramPath(run_.data_home.Path("missing.tvk"));
  ExpectOfflineDialog(file, refusal.id, refusal.password);
  run_.dialogs.ExpectMessage(refusal.message, mrOk);
  // The main task is ready, and the next device is BOX1 again.
  ExpectOfflineDialog(ConfigFile("v3.tvk", "/Version 3"), "GUEST", "");
  // One login window for two logins: the refused one ends with its message before a window
  // appears.
  ExpectLoginWindow();
  ExpectImport(kImported);
  // The first login is refused and the second opens, so a single BOX1 shows that the refusal used
  // up no device number.
  EXPECT_EQ(Login(2).devices, std::vector<std::string>{"BOX1 offline"});
}

// The first three rows fail on the password; WrongServicePassword tries the one that opens the
// same file for USER. The other rows fail on the file itself, by its version, its absence or its
// content, and log in as guest so that no password plays a part.
INSTANTIATE_TEST_SUITE_P(
    Table, MainFormLoginRefusalTest,
    testing::Values(
        TRefusal{"WrongUserPassword", "login_v3.tvk", "USER", "u2", "Wrong password!"},
        TRefusal{"WrongServicePassword", "login_v3.tvk", "SERVICE", "u1", "Wrong password!"},
        TRefusal{"UserWithoutStoredPassword", "offline.tvk", "USER", "u1", "Wrong password!"},
        TRefusal{"OldVersion", "login_v2.tvk", "GUEST", "",
                 "Login aborted!\r Old configuration format version! This configuration cannot "
                 "be opened!"},
        TRefusal{"NewerVersionWithoutRelease", "login_v4.tvk", "GUEST", "",
                 "Login aborted!\r Unknown configuration format version!"},
        TRefusal{"NewerVersionWithRelease", "login_v4_release.tvk", "GUEST", "",
                 "This configuration was set up with the software version: 1.5 and cannot be "
                 "opened.\rPlease update "},
        TRefusal{"MissingFile", nullptr, "GUEST", "", "missing.tvk was not found!"},
        TRefusal{"EmptyFile", "empty.tvk", "GUEST", "",
                 "empty.tvk is not a configuration file: it is empty"},
        TRefusal{"TextFile", "notes.tvk", "GUEST", "",
                 "notes.tvk is not a configuration file: it holds no dictionary"},
        TRefusal{"FileWithoutInfo", "no_info.tvk", "GUEST", "",
                 "no_info.tvk is not a configuration file: it has no \"Info\" dictionary"}),
    [](const testing::TestParamInfo<TRefusal>& param) { return std::string(param.param.name); });

// An offline login that opens the drive of the file and loads the file: the user takes every
// item. The test drive's tree has no password parameters, so that the import of a file protected
// by the level's password stops.
struct TOfflineLogin {
  // Also the test's name suffix, under the same limits as in TRefusal.
  const char* name;
  const char* id;
  const char* password;
  const char* import_refusal;  // nullptr: the import runs, with warnings
  int64_t max_speed;           // afterwards, in the drive's units
};

std::ostream& operator<<(std::ostream& out, const TOfflineLogin& login) {
  return out << login.name;
}

class MainFormOfflineLoginTest : public MainFormLoginTest,
                                 public testing::WithParamInterface<TOfflineLogin> {};

TEST_P(MainFormOfflineLoginTest, OpensTheDriveOfTheFileAndLoadsTheChosenItems) {
  const TOfflineLogin& login = GetParam();
  ExpectOfflineDialog(TestConfigFile("login_v3.tvk"), login.id, login.password);
  ExpectLoginWindow();
  // A refused import shows its message and nothing else: neither the item selection nor the result
  // box is expected.
  if (login.import_refusal) {
    run_.dialogs.ExpectMessage(login.import_refusal, mrOk);
  } else {
    // Without a text this expects the import to end with warnings in the result box.
    ExpectImport();
  }
  int64_t max_speed = 0;
  // Read in before_close_, while the device still exists. The reference capture holds because the
  // hook runs inside Login, within the life of max_speed.
  before_close_ = [&max_speed] {
    const TDevice& device = MainForm->System().DeviceManager().GetDeviceAtIndex(0);
    max_speed = dynamic_cast<TParameterService&>(device.GetService("ParameterService"))
                    .GetParameter(1234)
                    ->GetRawValue();
  };
  const test::TLoginOutcome outcome = Login();
  EXPECT_EQ(outcome.devices, std::vector<std::string>{"Drive offline"});  // the tree's name
  // Guards the front() call below.
  ASSERT_FALSE(outcome.items.empty());
  EXPECT_EQ(outcome.items.front(), "Parameters");
  // Tells a loaded file from a stopped import: 5000 where the import ran, 1000 where it was
  // refused.
  EXPECT_EQ(max_speed, login.max_speed);
}

// All four ids open the drive; they part at the import. Guest and Developer load the file, while
// User and Service are stopped because the drive lacks the parameter named in the message.
INSTANTIATE_TEST_SUITE_P(
    Table, MainFormOfflineLoginTest,
    testing::Values(
        TOfflineLogin{"Guest", "guest", "", nullptr, 5000},
        TOfflineLogin{"Developer", "DEVELOPER", "dev-secret", nullptr, 5000},
        TOfflineLogin{"User", "USER", "u1", "(parameter 3264 not found)", 1000},
        TOfflineLogin{"Service", "service", "s2", "(parameter 3269 not found)", 1000}),
    [](const testing::TestParamInfo<TOfflineLogin>& param) {
      // The name generator has to return a std::string, so the character pointer is converted.
      return std::string(param.param.name);
    });

TEST_F(MainFormLoginTest, TheAutomaticLoginOpensItsProfileOnItsPortWithoutAWaitWindow) {
  // Zero logins are asked for, as the program logs in by itself. No login window is queued, so
  // showing one would break the test.
  EXPECT_EQ(Login(0, {"-NoAuto", "-INIFile:AutoLogin.ini"}).devices,
            std::vector<std::string>{"Box1 on COM3"});
}

}  // namespace
}  // namespace tav
