#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/forms/language_sel_form.h"
#include "app/forms/login/device_login_dialog.h"
#include "app/forms/login/login_info_form.h"
#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/tree_app_form.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/app/program_run.h"
#include "ui/application.h"

namespace tav {
namespace {

// What a login through File > Login/Offline left once the main task was ready again.
struct TLoginOutcome {
  std::vector<std::string> devices;  // the devices under "Project"
  std::vector<std::string> info;     // the lines of the login window
};

class MainFormLoginTest : public testing::Test {
 protected:
  MainFormLoginTest() {
    run_.dialogs.ExpectModal("LanguageSelForm", [](TForm& form) {
      static_cast<TLanguageSelForm&>(form).OKBtn->Click();
    });
  }
  ~MainFormLoginTest() override { EXPECT_EQ(run_.dialogs.Verify(), ""); }

  // A configuration file of the temporary folder with the "Info" entries; its program path.
  std::string ConfigFile(const std::string& name, const std::string& info) {
    run_.data_home.WriteFile(name, "[D /Info [D " + info + " ] ]");
    return ProgramPath(run_.data_home.Path(name));
  }

  // The login dialog's answer: fills it and presses OK.
  void ExpectDialog(const std::function<void(TDeviceLoginDialog&)>& fill) {
    run_.dialogs.ExpectModal("DeviceLoginDialog", [fill](TForm& form) {
      auto& dialog = dynamic_cast<TDeviceLoginDialog&>(form);
      fill(dialog);
      dialog.OKBtn->Click();
    });
  }
  void ExpectOfflineDialog(const std::string& file, const std::string& id,
                           const std::string& password) {
    ExpectDialog([=](TDeviceLoginDialog& dialog) {
      dialog.OfflineRadio->UserClick();
      dialog.OfflineEdit->UserEditText(file);
      dialog.UserEdt->UserEditText(id);
      dialog.PasswordEdt->UserEditText(password);
    });
  }
  // The login window, shown while the device opens, waits for its end as the user does.
  void ExpectLoginWindow() {
    run_.dialogs.ExpectModal("LoginInfoForm", [](TForm& form) {
      auto& info = dynamic_cast<TLoginInfoForm&>(form);
      RequireApplication().RunUntil([&info] { return info.CloseBtn->Enabled(); });
      if (info.Visible()) info.CloseBtn->Click();
    });
  }

  // Runs the program, asks for logins through File > Login/Offline the given number of times,
  // each once the main task is ready again, and closes the window after the last.
  TLoginOutcome Login(int logins = 1, const std::vector<std::string>& parameters = {"-NoAuto"}) {
    TLoginOutcome outcome;
    int asked = 0;
    EXPECT_EQ(run_.Run(parameters,
                       [&] {
                         RequireApplication().AddIdleHandler([&] {
                           if (!MainForm || !MainForm->IsReady() ||
                               ProgramForms.LoginInfoForm->Visible() || asked > logins) {
                             return true;
                           }
                           auto& window = dynamic_cast<TTreeAppForm&>(
                               *MainForm->WindowList().front().second);
                           if (asked++ < logins) {
                             window.LoginAct->Execute();
                             return true;
                           }
                           TDeviceManager& devices = MainForm->System().DeviceManager();
                           const TModelItem& root = devices.Model().Root();
                           for (int i = 0; i < root.GetChildCount(); ++i) {
                             outcome.devices.push_back(root.GetChild(i).Caption());
                           }
                           const TStrings& lines = ProgramForms.LoginInfoForm->Memo1->Lines();
                           for (int i = 0; i < lines.Count(); ++i) {
                             outcome.info.push_back(lines[i]);
                           }
                           EXPECT_EQ(devices.GetDeviceCount(), root.GetChildCount());
                           window.Close();
                           return true;
                         });
                       }),
              0);
    return outcome;
  }

  test::TProgramRun run_;
};

TEST_F(MainFormLoginTest, AGuestOpensAnOfflineFileWithoutAPassword) {
  const std::string file = ConfigFile("v3.tvk", "/Version 3 /L1PW 'u1' /L2PW 's2'");
  ExpectOfflineDialog(file, "guest", "");
  ExpectLoginWindow();
  const TLoginOutcome outcome = Login();
  EXPECT_EQ(outcome.devices, std::vector<std::string>{"BOX1"});
  ASSERT_FALSE(outcome.info.empty());
  EXPECT_EQ(outcome.info.front(), "Please wait ...");
  EXPECT_EQ(outcome.info.back(), "Login process successfull completed!");
}

TEST_F(MainFormLoginTest, TheDeveloperOpensAnOfflineFileWithTheDeveloperPassword) {
  const std::string file = ConfigFile("v3.tvk", "/Version 3");
  ExpectOfflineDialog(file, "DEVELOPER", "dev-secret");
  ExpectLoginWindow();
  EXPECT_EQ(Login().devices, std::vector<std::string>{"BOX1"});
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
  EXPECT_EQ(Login().devices, std::vector<std::string>{"BOX1"});
}

TEST_F(MainFormLoginTest, TheSecondDeviceIsBox2) {
  const std::string file = ConfigFile("v3.tvk", "/Version 3 /L2PW 's2'");
  ExpectOfflineDialog(file, "service", "s2");
  ExpectLoginWindow();
  ExpectOfflineDialog(file, "SERVICE", "s2");
  ExpectLoginWindow();
  EXPECT_EQ(Login(2).devices, (std::vector<std::string>{"BOX1", "BOX2"}));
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
  EXPECT_EQ(Login(2).devices, std::vector<std::string>{"BOX1"});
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
  EXPECT_EQ(Login(0, {"-NoAuto", "-TVK:" + file}).devices, std::vector<std::string>{"BOX1"});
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

TEST_F(MainFormLoginTest, TheLoginValuesAreSavedAtCloseWithoutThePassword) {
  ExpectDialog([](TDeviceLoginDialog& dialog) {
    dialog.CbRSPort->UserSelect(2);
    dialog.UserEdt->UserEditText("service");
    dialog.PasswordEdt->UserEditText("s2");
  });
  ExpectLoginWindow();
  Login();
  CreateStorageManager();
  const std::unique_ptr<TStorageManager> storage(StorageManager);
  const TRef<TSLObject> root =
      storage->GetObjectForReading(ProgramPath(run_.UserFile("ViewConfig.ini")))->GetData();
  StorageManager = nullptr;
  const auto& saved =
      As<TSLDictionary>(As<TSLDictionary>(root.Get()).GetObjWithName("LoginConfig"));
  EXPECT_EQ(saved.GetString("UserName"), "service");
  EXPECT_EQ(saved.GetString("PortName"), "COM3");
  std::ifstream text(run_.UserFile("ViewConfig.ini"));
  const std::string written{std::istreambuf_iterator<char>(text), {}};
  EXPECT_EQ(written.find("s2"), std::string::npos);
}

}  // namespace
}  // namespace tav
