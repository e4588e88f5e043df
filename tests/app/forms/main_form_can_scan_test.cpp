// The CAN scan of the program: drives on the virtual CAN bus, one of them opened first through
// the login dialog, the others found by the scan and opened from its login window. The timer
// clock stands still; the test moves it on once the drives' answers are in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/login/device_login_dialog.h"
#include "app/forms/login/login_info_form.h"
#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/scan/can_login_form.h"
#include "app/forms/scan/scan_form.h"
#include "comm/can/can_driver.h"
#include "comm/ports/port_driver.h"
#include "comm/server/vesk_server.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "tests/app/forms/login_drive.h"
#include "tests/app/forms/main_form_login_fixture.h"
#include "tests/sim/can_transport.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/virtual_can_bus.h"
#include "tests/support/hex_text.h"
#include "tests/support/manual_timer_clock.h"
#include "ui/application.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

constexpr uint8_t kOpenedFirst = 7;

Strings MemoLines(const TMemo& memo) {
  Strings lines;
  for (int i = 0; i < memo.Lines().Count(); ++i) lines.push_back(memo.Lines()[i]);
  return lines;
}

// Runs the whole program against simulated drives on one bus. A test adds its drives, queues the
// dialogs it expects and calls RunScan, whose idle handler moves the clock in place of real
// waiting. The three flags at the end tell that handler what the test has arranged, so they must
// be set before the run.
class MainFormCANScanTest : public testing::Test, public test::MainFormLoginFixture {
 protected:
  MainFormCANScanTest() {
    // The factory must be in place before the program starts, so that its CAN driver opens the
    // virtual bus.
    bus_.InstallFactory();
    std::filesystem::create_directories(run_.UserFile(""));
    run_.data_home.WriteFile(
        "Tavrio/Revuzaviz - 2.5/ViewConfig.ini",
        "[D /ViewConfig [D /Language 'English' /UnitSystem 'Metric' ] /LoginConfig [D ] "
        "/CANDriverConfig [D /InterfaceSelection 0 /BaudRateSelection 2 /VeskMasterMACID 255 ] ]");
  }

  // A drive that logs in with the passwords "u1" (USER) and "s2" (SERVICE) and answers the name
  // request of its protocol version.
  sim::DriveModel& AddDrive(uint8_t node, const std::string& name, uint8_t version = 0x20) {
    // A node number may be used once in a test, since emplace keeps an existing drive and does not
    // replace it.
    auto& drive = *drives_.emplace(node, std::make_unique<sim::DriveModel>()).first->second;
    sim::DriveLayout layout;
    layout.version = version;
    drive.SetLayout(layout);
    test::MakeLoginDrive(drive, name + std::string(3, '\0'));  // the drive pads its name
    drive.SetCommand(0x15, [name](const std::string&) {
      // The reply is 2 bytes of header, the name and a closing zero. The length 2 is given because
      // the header itself contains a zero, which would otherwise end the string.
      return std::optional<std::string>(std::string("\x15\x00", 2) + name + '\0');
    });
    transports_.push_back(std::make_unique<sim::CanTransport>(drive, bus_, node));
    return drive;
  }

  // Whether the drive got the request, in hexadecimal.
  bool Got(uint8_t node, const std::string& hex) const {
    const std::vector<std::string> requests = drives_.at(node)->Requests();
    // Compares the whole request, so "01 00" does not match a longer request that starts with the
    // same bytes.
    return std::any_of(requests.begin(), requests.end(),
                       [&hex](const std::string& request) { return test::Hex(request) == hex; });
  }

  // Runs the program: the first request opens node 7 through the dialog unless skipped, the next
  // scans; the clock moves on whenever the scan waits for answers that are in.
  test::TLoginOutcome RunScan(bool login_first) {
    int requests = 0;
    // The counter is copied into the lambda and counts there. With login_first the first call
    // opens the dialog and the second scans; without it the first call scans.
    request_login_ = [this, login_first, requests]() mutable {
      if (login_first && requests++ == 0) {
        MainForm->RequestLogin(nullptr, "TavrioOnline");
      } else {
        MainForm->RequestCANScan();
      }
    };
    // The number counts the requests and not the drives opened: one scan can open several.
    return Login(login_first ? 2 : 1, {"-NoAuto"}, [this] {
      TMainForm::TScanTimeouts& timeouts = MainForm->ScanTimeouts();
      // These two waits are set to zero because nothing moves the clock for them. The waits for
      // answers and names keep their length and are ended by the idle handler.
      timeouts.NameGap = 0;
      timeouts.BeforeLogin = 0;
      RequireApplication().AddIdleHandler([this] {
        // The handler can still be called when the main form is gone. Returning true lets the loop
        // sleep, and false makes it look again first.
        if (!MainForm) return true;
        const TScanForm& scan = *ProgramForms.ScanForm;
        const uint8_t state = MainForm->State();
        if (state == TMainForm::stWaitScanDevice && AnswersIn(scan)) {
          // The clock may move only when all answers are in, otherwise the scan would close its
          // list too early and miss a drive.
          clock_.Advance(MainForm->ScanTimeouts().Answers);
        } else if (state == TMainForm::stScanDeviceName && names_dropped_) {
          // Needed only when a name never comes; otherwise the arriving names end this state.
          clock_.Advance(MainForm->ScanTimeouts().Names);
        } else if (drive_falls_silent_ && LoginEnding()) {
          clock_.Advance(100);  // the silent drive's requests time out
          return false;         // and the loop looks again before it sleeps
        }
        return true;
      });
    });
  }

  // A login waits for its drive, or a failed device for its logout.
  static bool LoginEnding() {
    const TLoginInfoForm& info = *ProgramForms.LoginInfoForm;
    TDeviceManager& devices = MainForm->System().DeviceManager();
    // A visible login window whose close button is disabled means that a login is under way.
    // Device and node counts that differ mean that a device is still being removed.
    return (info.Visible() && !info.CloseBtn->Enabled()) ||
           devices.GetDeviceCount() != devices.Model().Root().GetChildCount();
  }

  // Every drive that is not open has answered the version request.
  bool AnswersIn(const TScanForm& scan) const {
    const Strings lines = MemoLines(*scan.Memo1);
    const auto answers = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.starts_with("Device with ID: ");
    });
    // The scan does not ask the drive that is already open: of 4 drives with one opened first, 3
    // lines are enough. A drive of unknown version counts too, as its line starts with the same
    // words. With no drives the condition holds at once.
    return answers >= static_cast<std::ptrdiff_t>(drives_.size()) - (opened_first_ ? 1 : 0);
  }

  // The CAN port after the scan: its claims and whether it is open.
  void ExpectNoScanClaimLeft(int device_claims) {
    // Takes the place of after_login_, so a test that needs more checks saves this function and
    // calls it from its own.
    after_login_ = [device_claims](TTreeAppForm&) {
      auto& can = dynamic_cast<TCANDriver&>(*MainForm->System().VeskServer().GetPortDriver("CAN"));
      RequireApplication().RunUntil([&] {
        // Claims are released while the loop runs, hence the wait. One claim is expected for each
        // open device, and with 0 the port must be closed as well.
        return can.OpenChannelCount() == device_claims && can.IsOpen() == (device_claims > 0);
      });
    };
  }

  sim::VirtualCanBus bus_;
  test::ManualTimerClock clock_;
  // The transports refer to the drives and to the bus. They are declared last so that they are
  // destroyed first.
  std::map<uint8_t, std::unique_ptr<sim::DriveModel>> drives_;
  std::vector<std::unique_ptr<sim::CanTransport>> transports_;
  // Set when a drive is opened through the dialog before the scan; AnswersIn then expects one
  // answer fewer.
  bool opened_first_ = false;
  bool names_dropped_ = false;
  bool drive_falls_silent_ = false;
};

TEST_F(MainFormCANScanTest, ListsTheFreeDrivesWithTheirNamesAndAsksEachByItsVersion) {
  AddDrive(5, "X-Axis");
  AddDrive(kOpenedFirst, "Gantry");
  AddDrive(12, "Z-Axis", 0x40);
  AddDrive(100, "Spindle");
  opened_first_ = true;
  ExpectDialog([](TDeviceLoginDialog& dialog) {
    dialog.CANRadio->UserClick();
    dialog.CBDevMACID->UserSelect(kOpenedFirst);
    dialog.PasswordEdt->UserEditText("u1");
  });
  ExpectLoginWindow();
  Strings rows;
  run_.dialogs.ExpectModal("CANLoginForm", [&rows](TForm& form) {
    auto& window = dynamic_cast<TCANLoginForm&>(form);
    for (int i = 0; i < window.GetLineCount(); ++i) {
      const TCANLoginLine& line = window.GetLine(i);
      // The window may hold more lines than drives were found, and just the visible ones belong to
      // a drive.
      if (line.Visible()) {
        rows.push_back(line.MACIDLbl->Caption() + " " + line.DeviceNameLbl->Caption());
      }
    }
    window.Abort->Click();
  });
  ExpectNoScanClaimLeft(1);
  const test::TLoginOutcome outcome = RunScan(true);
  // The rows do not follow the node numbers: node 12, with version 0x40, comes after the two
  // drives of version 0x20.
  EXPECT_EQ(rows, (Strings{"5 X-Axis", "100 Spindle", "12 Z-Axis"}));
  EXPECT_EQ(outcome.devices.size(), 1u);
  for (const uint8_t node : {5, 12, 100}) EXPECT_TRUE(Got(node, "01 00")) << int(node);
  EXPECT_FALSE(Got(kOpenedFirst, "01 00"));
  // Version 0x40 is asked for its name by command 0x15. The others have parameter 1000 read, whose
  // number is sent low byte first: 1000 is 0x03E8, hence "E8 03".
  EXPECT_TRUE(Got(12, "15 00 70 70 20"));
  EXPECT_FALSE(Got(12, "88 00 E8 03"));
  for (const uint8_t node : {5, 100}) EXPECT_TRUE(Got(node, "88 00 E8 03")) << int(node);
}

// How a scan that finds nothing to open ends: the line of the scan window, and nothing opened.
struct TScanEnd {
  const char* name;
  // Takes the base fixture because the derived one is declared later; the table's functions cast
  // it down.
  std::function<void(MainFormCANScanTest& test)> setup;
  const char* line;
  // Whether the drives saw any request at all, which tells a scan that never started from one that
  // failed later.
  bool requests_sent;
};

// Lets the test framework print a case by its name.
std::ostream& operator<<(std::ostream& out, const TScanEnd& end) { return out << end.name; }

// The using lines make these protected members public, so that the functions in the table can
// reach them.
class MainFormCANScanEndTest : public MainFormCANScanTest,
                               public testing::WithParamInterface<TScanEnd> {
 public:
  using MainFormCANScanTest::AddDrive;
  using MainFormCANScanTest::bus_;
  using MainFormCANScanTest::names_dropped_;
};

TEST_P(MainFormCANScanEndTest, TellsWhyAndOpensNothing) {
  GetParam().setup(*this);
  Strings lines;
  ExpectNoScanClaimLeft(0);
  // Keeps the check of the claims, so that the function set next can run it before it reads the
  // lines.
  const auto checked = after_login_;
  after_login_ = [&lines, checked](TTreeAppForm& window) {
    checked(window);
    lines = MemoLines(*ProgramForms.ScanForm->Memo1);
  };
  const test::TLoginOutcome outcome = RunScan(false);
  EXPECT_THAT(lines, testing::Contains(GetParam().line));
  EXPECT_EQ(outcome.devices, Strings{});
  for (const auto& [node, drive] : drives_) {
    // Checks both directions: the drives must have been asked when the case says so, and left
    // alone when it does not.
    EXPECT_EQ(drive->Requests().empty(), !GetParam().requests_sent) << int(node);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MainFormCANScanEndTest,
    testing::Values(
        TScanEnd{"BoardNotStarting",
                 [](MainFormCANScanTest& test) {
                   auto& end = static_cast<MainFormCANScanEndTest&>(test);
                   end.AddDrive(5, "X-Axis");
                   // The board fails to initialize, so the drive on the bus must not receive a
                   // single request.
                   end.bus_.SetResult("InitializeBoard", 0xFE00);
                 },
                 "CANusb board not connected!", false},
        TScanEnd{"Silence", [](MainFormCANScanTest&) {}, "No device found!", false},
        TScanEnd{"UnknownVersion",
                 [](MainFormCANScanTest& test) {
                   static_cast<MainFormCANScanEndTest&>(test).AddDrive(9, "Old", 0x23);
                 },
                 "Device with ID: 9: unknown protocol version!", true},
        TScanEnd{"NameDropped",
                 [](MainFormCANScanTest& test) {
                   auto& end = static_cast<MainFormCANScanEndTest&>(test);
                   // The drive answers the version request and then drops the name request. The
                   // flag below lets the clock run out the wait for names.
                   end.AddDrive(5, "X-Axis").SetSilentAt(2);
                   end.names_dropped_ = true;
                 },
                 "Time out: No response from devices!", true}),
    [](const testing::TestParamInfo<TScanEnd>& param) { return std::string(param.param.name); });

TEST_F(MainFormCANScanTest, AFailedSendShowsItsCodeOncePerScan) {
  bus_.SetResult("SendData", 1);
  run_.dialogs.ExpectMessage(std::to_string(prSendFailed), mrOk);  // not once for every node
  Strings lines;
  after_login_ = [&lines](TTreeAppForm&) { lines = MemoLines(*ProgramForms.ScanForm->Memo1); };
  EXPECT_EQ(RunScan(false).devices, Strings{});
  EXPECT_THAT(lines, testing::Contains("No device found!"));
}

// The login window's answer: each row's login id and password, checked or not, and the button.
void AnswerLogins(TForm& form, const Strings& ids, const Strings& passwords,
                  const std::vector<bool>& checked, int button) {
  // The three vectors need one entry for each row, in the order of the rows.
  auto& window = dynamic_cast<TCANLoginForm&>(form);
  for (size_t i = 0; i < ids.size(); ++i) {
    TCANLoginLine& line = window.GetLine(static_cast<int>(i));
    line.UserIDEdt->UserEditText(ids[i]);
    line.PasswordEdt->UserEditText(passwords[i]);
    // A click toggles the box, so this relies on the rows starting unchecked.
    if (checked[i]) line.LoginChk->UserClick();
  }
  (button == TLoginLinesForm::mrLoginAll ? window.LoginAll : window.LoginSel)->Click();
}

TEST_F(MainFormCANScanTest, LoginAllOpensEveryRowInOrderWithItsIdAndPassword) {
  AddDrive(5, "X-Axis");
  AddDrive(100, "Spindle");
  run_.dialogs.ExpectModal("CANLoginForm", [](TForm& form) {
    // The first ID is typed in lower case, and the device still shows it as USER. The boxes stay
    // unchecked, because this button takes every row.
    AnswerLogins(form, {"user", "SERVICE"}, {"u1", "s2"}, {false, false},
                 TLoginLinesForm::mrLoginAll);
  });
  ExpectLoginWindow();
  // One login window is expected for each drive that is opened.
  ExpectLoginWindow();
  ExpectNoScanClaimLeft(2);
  // The devices take the drives' names.
  EXPECT_EQ(RunScan(false).devices,
            (Strings{"X-Axis, ID 5 on CAN (USER)", "Spindle, ID 100 on CAN (SERVICE)"}));
  // The request reads parameter 0x0CC0, which holds the USER password; the low byte comes first,
  // hence "C0 0C".
  EXPECT_TRUE(Got(5, "88 00 C0 0C"));    // the USER password checked on the drive
  EXPECT_TRUE(Got(100, "88 00 C5 0C"));  // the SERVICE one
}

TEST_F(MainFormCANScanTest, LoginSelectedSkipsTheUncheckedRowsAndTheRowsForgetPasswords) {
  AddDrive(5, "X-Axis");
  AddDrive(100, "Spindle");
  run_.dialogs.ExpectModal("CANLoginForm", [](TForm& form) {
    // Any button value other than mrLoginAll presses the button for the selected rows. Only the
    // second row is checked.
    AnswerLogins(form, {"USER", "USER"}, {"u1", "u1"}, {false, true}, mrYes);
  });
  ExpectLoginWindow();
  ExpectNoScanClaimLeft(1);
  const auto checked = after_login_;
  after_login_ = [checked](TTreeAppForm& window) {
    checked(window);
    for (int i = 0; i < 2; ++i) {
      // Both rows are looked at, since the skipped row must lose its password too.
      EXPECT_EQ(ProgramForms.CANLoginForm->GetLine(i).PasswordEdt->Text(), "") << i;
    }
  };
  EXPECT_EQ(RunScan(false).devices, Strings{"Spindle, ID 100 on CAN (USER)"});
  EXPECT_FALSE(Got(5, "88 00 C0 0C"));
}

TEST_F(MainFormCANScanTest, ASilentDriveEndsTheRemainingLogins) {
  sim::DriveModel& first = AddDrive(5, "X-Axis");
  AddDrive(100, "Spindle");
  run_.dialogs.ExpectModal("CANLoginForm", [&first](TForm& form) {
    // The drive goes silent when the window is already open. It has answered the scan by then, and
    // the login is what fails.
    first.SetSilent(true);
    AnswerLogins(form, {"USER", "USER"}, {"u1", "u1"}, {false, false},
                 TLoginLinesForm::mrLoginAll);
  });
  // A single login window is expected although two rows were taken, because the failure ends the
  // remaining logins.
  ExpectLoginWindow();
  run_.dialogs.ExpectMessage(
      "The controller does not answer.\rCheck the CAN bus, the node number and the bit rate.",
      mrOk);
  // Set before the run without harm to the scan, as the clock is moved for it only while
  // LoginEnding holds.
  drive_falls_silent_ = true;
  ExpectNoScanClaimLeft(0);
  EXPECT_EQ(RunScan(false).devices, Strings{});
  EXPECT_FALSE(Got(100, "01"));  // never asked to log in
}

// Needs no fixture and looks at a fresh object, because RunScan overwrites two of these values.
TEST(MainFormScanTimeoutsTest, TheScanWaitsHaveTheirDefaults) {
  const TMainForm::TScanTimeouts timeouts;
  EXPECT_EQ(timeouts.Answers, 250);
  EXPECT_EQ(timeouts.NameGap, 10);
  EXPECT_EQ(timeouts.Names, 2000);
  EXPECT_EQ(timeouts.BeforeLogin, 500);
}

}  // namespace
}  // namespace tav
