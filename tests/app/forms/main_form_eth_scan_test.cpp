// The Ethernet scan of the program: drives on 127.0.0.9 and the addresses after it, all at the
// drive port the view settings name, found through a broadcast on the loopback interface. The
// timer clock stands still; the test moves it on once the drives' answers are in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/login/device_login_dialog.h"
#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/scan/adapter_form.h"
#include "app/forms/scan/eth_login_form.h"
#include "app/forms/scan/scan_form.h"
#include "device/devices/device_manager.h"
#include "script/composites/sl_dictionary.h"
#include "tests/app/forms/login_drive.h"
#include "tests/app/forms/main_form_login_fixture.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/udp_transport.h"
#include "tests/support/manual_timer_clock.h"
#include "tests/support/pump.h"
#include "ui/application.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

constexpr uint32_t kFirstDrive = 0x7F000009;  // 127.0.0.9

// A row as the login window shows it: address, MAC, group, name, and whether it can be checked.
struct TRow {
  std::string text;
  TColor color;
  bool enabled;
  bool operator==(const TRow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TRow& row) {
  return out << row.text << " " << std::hex << row.color << (row.enabled ? " enabled" : "");
}

std::vector<TRow> LoginRows(const TETHLoginForm& window) {
  std::vector<TRow> rows;
  for (int i = 0; i < window.GetLineCount(); ++i) {
    const TETHLoginLine& line = window.GetLine(i);
    if (!line.Visible()) continue;
    rows.push_back({line.IPLbl->Caption() + " " + line.MACIDLbl->Caption() + " " +
                        line.GroupLbl->Caption() + " " + line.DeviceNameLbl->Caption(),
                    line.LoginChk->Color(), line.LoginChk->Enabled()});
  }
  return rows;
}

class MainFormETHScanTest : public testing::Test, public test::MainFormLoginFixture {
 protected:
  // Drives at 127.0.0.9 up to the count, each logging in with the USER password "u1".
  void AddDrives(int count) {
    for (int i = 0; i < count; ++i) {
      auto& drive = *drives_.emplace_back(std::make_unique<sim::DriveModel>());
      const std::string name = "Axis " + std::to_string(i + 9);
      test::MakeLoginDrive(drive, name);
      const uint16_t port = transports_.empty() ? 0 : transports_.front()->Port();
      transports_.push_back(std::make_unique<sim::UdpTransport>(
          drive, kFirstDrive + static_cast<uint32_t>(i), port));
      transports_.back()->SetScanIdentity({0, name, 0, '0', 43});
    }
  }

  void WriteSettings(const std::string& login_config) {
    std::filesystem::create_directories(run_.UserFile(""));
    run_.data_home.WriteFile(
        "Tavrio/Revuzaviz - 2.5/ViewConfig.ini",
        "[D /ViewConfig [D /Language 'English' /UnitSystem 'Metric' ] /LoginConfig [D " +
            login_config +
            " ] /CANDriverConfig [D /InterfaceSelection 0 /BaudRateSelection 2 "
            "/VeskMasterMACID 255 ] /ETHDrivePort " + std::to_string(transports_.front()->Port()) +
            " ]");
  }

  void ExpectAdapterWindow(int group = -1) {
    run_.dialogs.ExpectModal("AdapterForm", [group](TForm& form) {
      auto& adapters = dynamic_cast<TAdapterForm&>(form);
      if (group >= 0) {
        adapters.OnlyOneRadio->UserClick();
        adapters.GroupNumberSpin->UserSetValue(group);
      }
      adapters.Button1->Click();
    });
  }

  // The login dialog's answer for the drive opened before the scan.
  void ExpectFirstLogin(uint32_t address) {
    ExpectDialog([address](TDeviceLoginDialog& dialog) {
      dialog.ETHRadio->UserClick();
      dialog.IPAddress->SetAddress(address);
      dialog.PasswordEdt->UserEditText("u1");
    });
    ExpectLoginWindow();
  }

  // Runs the program: the first request opens the drive at the address through the login
  // dialog when one is given, the next scans; the clock moves on once the answers are in.
  test::TLoginOutcome RunScan(uint32_t opened_first = 0) {
    int requests = 0;
    request_login_ = [opened_first, requests]() mutable {
      if (opened_first != 0 && requests++ == 0) {
        MainForm->RequestLogin(nullptr, "TavrioOnline");
      } else {
        MainForm->RequestETHScan();
      }
    };
    return Login(opened_first != 0 ? 2 : 1, {"-NoAuto"}, [this] {
      RequireApplication().AddIdleHandler([this] {
        if (!MainForm) return true;
        const uint8_t state = MainForm->State();
        if (state == TMainForm::stWaitETHScanDevice && AnswersIn()) {
          clock_.Advance(MainForm->ScanTimeouts().Answers);
        } else if (state == TMainForm::stETHScanLogin) {
          clock_.Advance(MainForm->ScanTimeouts().Answers);  // after the blinking
        }
        return true;
      });
    });
  }

  bool AnswersIn() const {
    const TMemo& memo = *ProgramForms.ScanForm->Memo1;
    int lines = 0;
    for (int i = 0; i < memo.Lines().Count(); ++i) {
      if (memo.Lines()[i].starts_with("Device with IP: ")) ++lines;
    }
    return lines >= expected_answers_;
  }

  test::ManualTimerClock clock_;
  std::vector<std::unique_ptr<sim::DriveModel>> drives_;
  std::vector<std::unique_ptr<sim::UdpTransport>> transports_;
  int expected_answers_ = 0;
};

TEST_F(MainFormETHScanTest, RowsShowWhoCanBeOpenedAndLoginAllOpensOnlyThose) {
  AddDrives(4);
  drives_[1]->SetLoggedInElsewhere(true);
  transports_[0]->SetScanIdentity({0, "Axis 9", 0x010203040506, '0', 43});
  transports_[1]->SetScanIdentity({7, "Axis 10", 0x010203040506, '1', 40});
  transports_[3]->SetScanIdentity({0, "Axis 12", 0, '2', 43});
  WriteSettings("/InterfaceName 'lo - 127.0.0.1'");
  expected_answers_ = 4;
  ExpectFirstLogin(0x7F00000B);
  ExpectAdapterWindow();
  std::vector<TRow> rows;
  Strings scan_lines;
  run_.dialogs.ExpectModal("ETHLoginForm", [&](TForm& form) {
    auto& window = dynamic_cast<TETHLoginForm&>(form);
    rows = LoginRows(window);
    const TMemo& memo = *ProgramForms.ScanForm->Memo1;
    for (int i = 0; i < memo.Lines().Count(); ++i) scan_lines.push_back(memo.Lines()[i]);
    window.GetLine(0).PasswordEdt->UserEditText("u1");
    window.LoginAll->Click();
  });
  ExpectLoginWindow();
  const test::TLoginOutcome outcome = RunScan(0x7F00000B);
  EXPECT_EQ(rows, (std::vector<TRow>{
                      {"127.0.0.9 01:02:03:04:05:06 0 Axis 9", clLime, true},
                      {"127.0.0.10  7 Axis 10", clRed, false},
                      {"127.0.0.11  0 Axis 11", clSilver, false}}));
  EXPECT_THAT(scan_lines, testing::Contains("Device with IP: 127.0.0.12: unknown protocol version!"));
  // The devices take the drives' names.
  EXPECT_EQ(outcome.devices,
            (Strings{"Axis 11, IP: 127.0.0.11 (USER)", "Axis 9, IP: 127.0.0.9 (USER)"}));
}

TEST_F(MainFormETHScanTest, OneGroupIsAskedAloneAndDrivesOfOtherGroupsStaySilent) {
  AddDrives(2);
  transports_[0]->SetScanIdentity({300, "Axis 9", 0, '0', 43});
  transports_[1]->SetScanIdentity({7, "Axis 10", 0, '0', 43});
  WriteSettings("/InterfaceName 'lo - 127.0.0.1'");
  expected_answers_ = 1;
  ExpectAdapterWindow(300);
  std::vector<TRow> rows;
  run_.dialogs.ExpectModal("ETHLoginForm", [&rows](TForm& form) {
    auto& window = dynamic_cast<TETHLoginForm&>(form);
    rows = LoginRows(window);
    window.Abort->Click();
  });
  EXPECT_EQ(RunScan().devices, Strings{});
  EXPECT_EQ(rows, (std::vector<TRow>{{"127.0.0.9  300 Axis 9", clLime, true}}));
  // heard, and kept silent; the request may still be on its way to the drive's thread
  EXPECT_TRUE(test::WaitUntil([this] { return transports_[1]->ScanRequestCount() == 1; }));
}

TEST_F(MainFormETHScanTest, BlinkingBlinksTheCheckedDrivesAndKeepsTheRows) {
  AddDrives(2);
  WriteSettings("/InterfaceName 'lo - 127.0.0.1'");
  expected_answers_ = 2;
  ExpectAdapterWindow();
  run_.dialogs.ExpectModal("ETHLoginForm", [](TForm& form) {
    auto& window = dynamic_cast<TETHLoginForm&>(form);
    window.GetLine(1).LoginChk->UserClick();
    window.GetLine(1).PasswordEdt->UserEditText("u1");
    window.Button3->Click();
  });
  Strings passwords;
  run_.dialogs.ExpectModal("ETHLoginForm", [&passwords](TForm& form) {
    auto& window = dynamic_cast<TETHLoginForm&>(form);
    passwords.push_back(window.GetLine(1).PasswordEdt->Text());
    window.GetLine(1).LoginChk->UserClick();  // none checked: nothing blinks, the rows are new
    window.Button3->Click();
  });
  run_.dialogs.ExpectModal("ETHLoginForm", [&passwords](TForm& form) {
    auto& window = dynamic_cast<TETHLoginForm&>(form);
    passwords.push_back(window.GetLine(1).PasswordEdt->Text());
    window.Abort->Click();
  });
  EXPECT_EQ(RunScan().devices, Strings{});
  // The blink request may still be on its way to the drive's thread.
  EXPECT_TRUE(test::WaitUntil([this] { return transports_[1]->BlinkCount() == 1; }));
  EXPECT_EQ(transports_[0]->BlinkCount(), 0);
  EXPECT_EQ(passwords, (Strings{"u1", ""}));
}

TEST_F(MainFormETHScanTest, WithoutANetworkInterfaceTheScanEndsWithTheMessage) {
  AddDrives(1);
  WriteSettings("");
  run_.dialogs.ExpectMessage("No network interface found!", mrOk);
  request_login_ = [] {
    ProgramForms.AdapterForm->GetAdapters = [](std::string&, std::vector<TAdapterInfo>&) {};
    MainForm->RequestETHScan();
  };
  EXPECT_EQ(Login(1).devices, Strings{});
  EXPECT_EQ(transports_[0]->ScanRequestCount(), 0);
}

// The interface choice in the view settings after a run, as the file holds it.
Strings StoredChoice(const std::string& file) {
  const TRef<TSLObject> root = test::ReadScriptFile(file);
  const auto& saved =
      As<TSLDictionary>(As<TSLDictionary>(root.Get()).GetObjWithName("LoginConfig"));
  return {saved.GetString("InterfaceName"), std::to_string(saved.GetInteger("GroupSelEnabled")),
          std::to_string(saved.GetInteger("GroupNumber"))};
}

TEST_F(MainFormETHScanTest, ContinueWithAnEmptyLoginConfigStoresTheChoice) {
  AddDrives(1);
  WriteSettings("");
  ExpectAdapterWindow(12);  // no drive of that group answers
  run_.dialogs.ExpectModal("ETHLoginForm", [](TForm& form) {
    dynamic_cast<TETHLoginForm&>(form).Abort->Click();
  });
  RunScan();
  EXPECT_EQ(StoredChoice(run_.UserFile("ViewConfig.ini")),
            (Strings{"lo - 127.0.0.1", "1", "12"}));
}

TEST_F(MainFormETHScanTest, ARunWithoutAScanKeepsTheStoredChoice) {
  AddDrives(1);
  WriteSettings("/InterfaceName 'eth9 - 10.0.0.1' /GroupSelEnabled 1 /GroupNumber 5");
  // The login dialog's choice changes, so the login values are written at close.
  run_.dialogs.ExpectModal("DeviceLoginDialog", [](TForm& form) {
    auto& dialog = dynamic_cast<TDeviceLoginDialog&>(form);
    dialog.CANRadio->UserClick();
    dialog.Button1->Click();
  });
  request_login_ = [] { MainForm->RequestLogin(nullptr, "TavrioOnline"); };
  Login(1);
  EXPECT_EQ(StoredChoice(run_.UserFile("ViewConfig.ini")),
            (Strings{"eth9 - 10.0.0.1", "1", "5"}));
}

}  // namespace
}  // namespace tav
