// Logins on "COM3", which leads to the drive simulator on a pseudo-terminal. The timer clock stands
// still, so that no answer comes too late however slow the machine; only the silent drive's test
// moves it on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/forms/login/device_login_dialog.h"
#include "app/forms/login/login_info_form.h"
#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "comm/ports/rs_driver.h"
#include "comm/server/vesk_server.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "script/composites/sl_dictionary.h"
#include "tests/app/forms/login_drive.h"
#include "tests/app/forms/main_form_login_fixture.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/drive_trees.h"
#include "tests/sim/pty_transport.h"
#include "tests/support/hex_text.h"
#include "tests/support/manual_timer_clock.h"
#include "ui/application.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

constexpr uint16_t kDriveNameUPID = 1000;

class MainFormDriveLoginTest : public testing::Test, public test::MainFormLoginFixture {
 protected:
  MainFormDriveLoginTest() {
    drive_.Memory().SetRam(0x200748, "FW-1.2" + std::string(10, ' ') + std::string(16, '\xFF'));
    drive_.Memory().SetParameter(0x0CC0, "u1");
    drive_.Memory().SetParameter(0x0CC5, "s2");
    // The drive runs one parameter tree, whose description the program folder holds.
    drive_.Memory().AddInfoNode(0x1000, 0, sim::InfoNodeBytes(sim::kTreeFileNode, 1, "OsTr_T1_V1"));
    const TRef<TSLObject> tree = test::ReadScriptFile(run_.ProgramFolder() + "Firmware/OsTr_T1_V1.IN2");
    sim::ProvideParameters(drive_.Memory(), As<TSLDictionary>(tree.Get()));
    drive_.Memory().SetParameter(kDriveNameUPID, "X-Axis");  // the device takes the drive's name
    std::filesystem::create_directories(run_.UserFile(""));
    run_.data_home.WriteFile(
        "Tavrio/Revuzaviz - 2.5/ViewConfig.ini",
        "[D /ViewConfig [D /Language 'English' /UnitSystem 'Metric' ] /LoginConfig [D ] "
        "/CANDriverConfig [D /InterfaceSelection 0 /BaudRateSelection 2 /VeskMasterMACID 255 ] "
        "/SerialPorts [D /COM3 '" + line_.DevicePath() + "' ] ]");
  }

  void ExpectSerialDialog(const std::string& id, const std::string& password) {
    ExpectDialog([=](TDeviceLoginDialog& dialog) {
      dialog.RS232Radio->UserClick();
      dialog.CbRSPort->UserSelect(2);  // "COM3"
      dialog.UserEdt->UserEditText(id);
      dialog.PasswordEdt->UserEditText(password);
    });
  }

  // One login on "COM3" from a program whose serial line waits for a slow machine.
  test::TLoginOutcome LoginOnCOM3() {
    return Login(1, {"-NoAuto"}, [] {
      auto& driver = dynamic_cast<TRsDriver&>(
          *MainForm->System().VeskServer().GetPortDriver("COM3"));
      driver.SetOpenDelay(0);
      driver.SetByteGap(5000);  // a loaded machine may pause within a frame
    });
  }

  // The drive's requests in hexadecimal.
  Strings Requests() const {
    Strings hex;
    for (const std::string& request : drive_.Requests()) hex.push_back(test::Hex(request));
    return hex;
  }

  // The requests before the module service's first search for an info node.
  Strings LoginRequests() const {
    Strings login = Requests();
    login.erase(std::find_if(login.begin(), login.end(),
                             [](const std::string& request) { return request.starts_with("25"); }),
                login.end());
    return login;
  }

  test::ManualTimerClock clock_;
  sim::DriveModel drive_;
  sim::PtyTransport line_{drive_};
};

// A login on the drive that opens the device, and what the drive was asked.
struct TDriveLogin {
  const char* name;
  const char* id;
  const char* password;
  const char* user;  // as the tree shows it
  Strings requests;
};

std::ostream& operator<<(std::ostream& out, const TDriveLogin& login) { return out << login.name; }

class MainFormDriveLoginTableTest : public MainFormDriveLoginTest,
                                    public testing::WithParamInterface<TDriveLogin> {};

TEST_P(MainFormDriveLoginTableTest, OpensTheDeviceAndAsksTheDriveOnlyForItsPassword) {
  const TDriveLogin& login = GetParam();
  ExpectSerialDialog(login.id, login.password);
  ExpectLoginWindow();
  const test::TLoginOutcome outcome = LoginOnCOM3();
  EXPECT_EQ(outcome.devices, Strings{std::string("X-Axis on COM3 (") + login.user + ")"});
  EXPECT_EQ(outcome.items, (Strings{"Parameters", "Info", "Axis", "Motion", "Advanced settings",
                                    "Direction", "Input polarity", "Gains", "Service",
                                    "Calibration", "Variables", "User Defined", "Oscilloscopes",
                                    "Default", "Units"}));
  ASSERT_FALSE(outcome.info.empty());
  EXPECT_EQ(outcome.info.back(), "Login process successfull completed!");
  EXPECT_THAT(outcome.info, testing::Contains("in2 file found: OsTr_T1_V1.IN2"));
  EXPECT_EQ(LoginRequests(), login.requests);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MainFormDriveLoginTableTest,
    testing::Values(
        TDriveLogin{"Guest", "guest", "", "GUEST", {"01", "30 48 07 20 20"}},
        TDriveLogin{"User", "USER", "u1", "USER", {"01", "30 48 07 20 20", "88 00 C0 0C"}},
        TDriveLogin{"Service", "service", "s2", "SERVICE",
                    {"01", "30 48 07 20 20", "88 00 C5 0C"}},
        TDriveLogin{"Developer", "DEVELOPER", "dev-secret", "DEVELOPER", {"01", "30 48 07 20 20"}}),
    [](const testing::TestParamInfo<TDriveLogin>& param) { return std::string(param.param.name); });

TEST_F(MainFormDriveLoginTest, CancelSendsNoFrame) {
  run_.dialogs.ExpectModal("DeviceLoginDialog", [](TForm& form) {
    auto& dialog = dynamic_cast<TDeviceLoginDialog&>(form);
    dialog.CbRSPort->UserSelect(2);
    dialog.Button1->Click();
  });
  EXPECT_EQ(LoginOnCOM3().devices, Strings{});
  EXPECT_EQ(Requests(), Strings{});
}

TEST_F(MainFormDriveLoginTest, AWrongPasswordEndsWithTheErrorAndTheLogout) {
  ExpectSerialDialog("USER", "u2");
  ExpectLoginWindow();
  run_.dialogs.ExpectMessage("Wrong password!", mrOk);
  const test::TLoginOutcome outcome = LoginOnCOM3();
  EXPECT_EQ(outcome.devices, Strings{});
  ASSERT_FALSE(outcome.info.empty());
  EXPECT_EQ(outcome.info.back(), "An error has occurred during the login process!");
  EXPECT_EQ(Requests(), (Strings{"01", "30 48 07 20 20", "88 00 C0 0C", "02"}));
}

TEST_F(MainFormDriveLoginTest, ASilentDriveEndsWithTheTimeOutText) {
  drive_.SetSilent(true);
  ExpectSerialDialog("GUEST", "");
  ExpectLoginWindow();
  run_.dialogs.ExpectMessage("The controller does not answer.", mrOk);
  const test::TLoginOutcome outcome = Login(1, {"-NoAuto"}, [this] {
    auto& driver =
        dynamic_cast<TRsDriver&>(*MainForm->System().VeskServer().GetPortDriver("COM3"));
    driver.SetOpenDelay(0);
    // While the login waits for the drive and the failed device for its logout, the clock runs.
    RequireApplication().AddIdleHandler([this] {
      const TLoginInfoForm& info = *ProgramForms.LoginInfoForm;
      TDeviceManager& devices = MainForm->System().DeviceManager();
      if ((!info.Visible() || info.CloseBtn->Enabled()) &&
          devices.GetDeviceCount() == devices.Model().Root().GetChildCount()) {
        return true;
      }
      clock_.Advance(100);
      return false;
    });
  });
  EXPECT_EQ(outcome.devices, Strings{});
  ASSERT_FALSE(outcome.info.empty());
  EXPECT_EQ(outcome.info.back(), "An error has occurred during the login process!");
}

// The program ends with the device shut down: the drive is logged out (02) and closed, not left
// logged in at the SERVICE level.
TEST_F(MainFormDriveLoginTest, ClosingTheLastWindowLogsOutOfTheDrive) {
  ExpectSerialDialog("service", "s2");
  ExpectLoginWindow();
  EXPECT_EQ(LoginOnCOM3().devices, Strings{"X-Axis on COM3 (SERVICE)"});
  const Strings requests = Requests();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "02"), 1);
  EXPECT_EQ(requests.back(), "02");
}

// A drive that falls silent before the program ends still gets the logout, and the program ends
// once the logout's reply has timed out: the clock runs only while a request that reached the drive
// waits for its reply.
TEST_F(MainFormDriveLoginTest, ASilentDriveDoesNotKeepTheProgramFromEnding) {
  ExpectSerialDialog("service", "s2");
  ExpectLoginWindow();
  // The drive falls silent once it has answered what it was asked.
  after_login_ = [](TTreeAppForm&) {
    const TVeskServer& server = MainForm->System().VeskServer();
    RequireApplication().RunUntil([&server] { return server.RepliesAwaited() == 0; });
  };
  size_t heard = 0;
  before_close_ = [&] {
    drive_.SetSilent(true);
    heard = drive_.Requests().size();
  };
  int timed_out = 0;  // the requests that waited for a reply in vain
  bool awaiting = false;
  const test::TLoginOutcome outcome = Login(1, {"-NoAuto"}, [&] {
    auto& driver =
        dynamic_cast<TRsDriver&>(*MainForm->System().VeskServer().GetPortDriver("COM3"));
    driver.SetOpenDelay(0);
    driver.SetByteGap(5000);
    // From the silence until the device is gone the loop keeps looking.
    RequireApplication().AddIdleHandler([&] {
      if (!MainForm || heard == 0 || MainForm->System().DeviceManager().GetDeviceCount() == 0) {
        return true;
      }
      const bool awaited = MainForm->System().VeskServer().RepliesAwaited() > 0 &&
                           drive_.Requests().size() > heard;
      if (awaited && !awaiting) ++timed_out;
      awaiting = awaited;
      if (awaited) clock_.Advance(100);
      return false;
    });
  });
  EXPECT_EQ(outcome.devices, Strings{"X-Axis on COM3 (SERVICE)"});
  const Strings requests = Requests();
  EXPECT_EQ(Strings(requests.begin() + static_cast<std::ptrdiff_t>(heard), requests.end()),
            Strings{"02"});
  EXPECT_EQ(timed_out, 1);
}

TEST_F(MainFormDriveLoginTest, TheLoginValuesAreSavedAtCloseWithoutThePassword) {
  ExpectSerialDialog("service", "s2");
  ExpectLoginWindow();
  EXPECT_EQ(LoginOnCOM3().devices, Strings{"X-Axis on COM3 (SERVICE)"});
  const TRef<TSLObject> root = test::ReadScriptFile(run_.UserFile("ViewConfig.ini"));
  const auto& saved =
      As<TSLDictionary>(As<TSLDictionary>(root.Get()).GetObjWithName("LoginConfig"));
  EXPECT_EQ(saved.GetString("UserName"), "service");
  EXPECT_EQ(saved.GetString("PortName"), "COM3");
  std::ifstream text(run_.UserFile("ViewConfig.ini"));
  const std::string written{std::istreambuf_iterator<char>(text), {}};
  // As a text of the file; a port's path may hold the two letters by chance.
  EXPECT_EQ(written.find("'s2'"), std::string::npos);
}

}  // namespace
}  // namespace tav
