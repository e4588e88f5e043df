// The device tree window after a login on "COM3", which leads to the drive simulator on a
// pseudo-terminal, at a drive that carries the module, status and parameter services; the timer
// clock stands still, so that no answer comes too late.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "app/forms/login/device_login_dialog.h"
#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "comm/ports/rs_driver.h"
#include "comm/server/vesk_server.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/variables/dir_item.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "tests/app/forms/main_form_login_fixture.h"
#include "tests/app/program_run.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/pty_transport.h"
#include "tests/support/hex_text.h"
#include "tests/support/manual_timer_clock.h"
#include "ui/application.h"
#include "ui/keys.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

class TreeAppFormTest : public testing::Test, public test::MainFormLoginFixture {
 protected:
  TreeAppFormTest() {
    drive_.Memory().SetRam(0x200748, "FW-1.2" + std::string(10, ' ') + std::string(16, '\xFF'));
    drive_.Memory().SetParameter(0x0CC0, "u1");
    drive_.Memory().SetParameter(0x0CC5, "s2");
    // The drive's info node names the test tree, and each parameter of the tree has a value.
    std::string node(140, '\0');
    node[4] = 5;  // a tree file node
    node.replace(74, 10, "OsTr_T1_V1");
    drive_.Memory().AddInfoNode(0x1000, 0, node);
    std::ifstream tree(test::TProgramRun::ProgramFolder() + "Firmware/OsTr_T1_V1.IN2");
    const std::string text{std::istreambuf_iterator<char>(tree), {}};
    const std::regex record(R"(\[A \d+ (\d+) )");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), record);
         match != std::sregex_iterator(); ++match) {
      const int upid = std::stoi((*match)[1]);
      if (upid < 0xFFFF)
        drive_.Memory().SetParameter(static_cast<uint16_t>(upid), std::string("\x05\x00", 2));
    }
    drive_.Memory().SetParameter(1000, "BOX1");  // the drive's name
    std::filesystem::create_directories(run_.UserFile(""));
    run_.data_home.WriteFile("Tavrio/Revuzaviz - 2.5/ViewConfig.ini",
                             "[D /ViewConfig [D /Language 'English' "
                             "/UnitSystem 'Metric' ] /LoginConfig [D ] "
                             "/CANDriverConfig [D /InterfaceSelection 0 "
                             "/BaudRateSelection 2 /VeskMasterMACID 255 ] "
                             "/SerialPorts [D /COM3 '" +
                                 line_.DevicePath() + "' ] ]");
  }

  // A login on "COM3" at the level of the id, then check runs with the window.
  test::TLoginOutcome LoginThen(const std::string& id, const std::string& password,
                                std::function<void(TTreeAppForm&)> check) {
    ExpectDialog([=](TDeviceLoginDialog& dialog) {
      dialog.RS232Radio->UserClick();
      dialog.CbRSPort->UserSelect(2);  // "COM3"
      dialog.UserEdt->UserEditText(id);
      dialog.PasswordEdt->UserEditText(password);
    });
    ExpectLoginWindow();
    after_login_ = std::move(check);
    return Login(1, {"-NoAuto", "-INIFile:Drive.ini"}, [] {
      auto& driver =
          dynamic_cast<TRsDriver&>(*MainForm->System().VeskServer().GetPortDriver("COM3"));
      driver.SetOpenDelay(0);
      driver.SetByteGap(5000);  // a loaded machine may pause within a frame
    });
  }

  Strings Requests() const {
    Strings hex;
    for (const std::string& request : drive_.Requests()) hex.push_back(test::Hex(request));
    return hex;
  }

  test::ManualTimerClock clock_;
  sim::DriveModel drive_;
  sim::PtyTransport line_{drive_};
};

// Runs the loop until the condition holds.
void RunUntil(const std::function<bool()>& done) { RequireApplication().RunUntil(done); }

std::string DevicePath() { return "Project:\\\\BOX1 on COM3 (SERVICE)"; }

// The devices under "Project" in the window's tree.
int DevicesShown(const TTreeAppForm& window) { return window.MainTreeView->Item(0)->Count(); }

// The window once the tree shows the device that was opened.
void Settle(TTreeAppForm& window) {
  RunUntil([&window] { return window.CurrentDevice() != nullptr; });
}

TEST_F(TreeAppFormTest, TheDeviceOpenedIsListedAndSelectedAndUpGoesToTheParent) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    Settle(window);
    EXPECT_EQ(window.DeviceCbo->Items().Count(), 1);
    EXPECT_EQ(window.DeviceCbo->Text(), "BOX1 on COM3 (SERVICE)");
    EXPECT_EQ(window.GetSelectedPath(),
              DevicePath());  // it has no "Control Panel"
    EXPECT_TRUE(window.Connected());
    window.UpAct->Update();
    EXPECT_FALSE(window.UpAct->Enabled());
    window.SelectPath(DevicePath() + "\\Parameters");
    EXPECT_EQ(window.GetSelectedPath(), DevicePath() + "\\Parameters");
    window.UpAct->Update();
    ASSERT_TRUE(window.UpAct->Enabled());
    window.UpAct->Execute();
    EXPECT_EQ(window.GetSelectedPath(), DevicePath());
  });
}

TEST_F(TreeAppFormTest, EnterOnTheRootOpensTheLoginAndElsewhereNothing) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    uint16_t key = VK_RETURN;
    window.MainTreeView->UserKeyDown(key, 0);  // on the device: nothing
    window.SelectPath("Project:\\\\");
    run_.dialogs.ExpectModal("DeviceLoginDialog", [](TForm& form) {
      dynamic_cast<TDeviceLoginDialog&>(form).Button1->Click();
    });
    window.MainTreeView->UserKeyDown(key, 0);
    RunUntil([] { return MainForm->IsReady(); });
  });
}

TEST_F(TreeAppFormTest, NewOpensAWindowOnTheEntryAndLogoutLogsTheDeviceOut) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    window.NewCommanderAct->Execute();
    auto& second = dynamic_cast<TTreeAppForm&>(*MainForm->WindowList().back().second);
    EXPECT_EQ(second.GetSelectedPath(),
              DevicePath());  // the entry of the first window
    TModelManager& model = MainForm->System().DeviceManager().Model();
    ASSERT_EQ(DevicesShown(window), 1);
    ASSERT_EQ(DevicesShown(second), 1);
    // What both trees show after each refresh from the logout on.
    std::vector<std::pair<int, int>> refreshes;
    model.OnChange = [&](TModelManager&) {
      refreshes.emplace_back(DevicesShown(window), DevicesShown(second));
    };
    window.LogoutAct->Update();
    ASSERT_TRUE(window.LogoutAct->Enabled());
    window.LogoutAct->Execute();
    TDeviceManager& devices = MainForm->System().DeviceManager();
    RunUntil([&] { return devices.GetDeviceCount() == 0 && !refreshes.empty(); });
    model.OnChange = nullptr;
    EXPECT_EQ(refreshes, (std::vector<std::pair<int, int>>{{0, 0}}));
    second.Close();  // one of two: nothing asked
  });
  EXPECT_EQ(Requests().back(), "02");
}

// The path of the model item as the window's selection names it.
std::string PathOf(const TModelItem& item) {
  if (!item.Parent()) return item.Caption() + ":\\";
  return PathOf(*item.Parent()) + "\\" + item.Caption();
}

TEST_F(TreeAppFormTest, AParameterOrVariableDroppedOnAUserSectionBecomesAVariableReadAnew) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    TDevice& device = *window.CurrentDevice();
    ASSERT_TRUE(device.HasService("VariableService"));
    auto& variables = dynamic_cast<TVariableService&>(device.GetService("VariableService"));
    auto& parameters = dynamic_cast<TParameterService&>(device.GetService("ParameterService"));
    TDirItem& mine = variables.CreateDir("Mine", "Mine", vkUserDefined, 0xFF);
    TModelManager& model = device.Manager().Model();
    RunUntil([&model] { return !model.Updating(); });
    window.SelectPath(PathOf(mine.ModelItem()));
    TTreeNode* section = window.MainTreeView->Selected();
    ASSERT_EQ(section->Text(), "Mine");
    TTreeNode* elsewhere = section->Parent();

    TParameter& name = *parameters.GetParameter(1000);  // a text: it needs no value
    const std::any dragged_name(static_cast<TPropertyObject*>(&name));
    EXPECT_FALSE(window.MainTreeView->UserDragOver(dragged_name, elsewhere));
    EXPECT_FALSE(window.MainTreeView->UserDragOver(std::any(&name), section));  // not offered
    ASSERT_TRUE(window.MainTreeView->UserDragDrop(dragged_name, section));
    ASSERT_EQ(mine.GetVarCount(), 1);
    EXPECT_EQ(mine.GetVarName(0), "Name_(03E8h)");
    EXPECT_EQ(mine.GetVarItem(0).DeviceUPID(), 1000);  // read by the parameter's UPID
    EXPECT_FALSE(mine.GetVarItem(0).IsValid());

    TVarItem& copied = mine.GetVarItem(0);
    ASSERT_TRUE(window.MainTreeView->UserDragDrop(std::any(static_cast<TPropertyObject*>(&copied)),
                                                  section));
    ASSERT_EQ(mine.GetVarCount(), 2);
    EXPECT_EQ(mine.GetVarName(1), "Name_(03E8h)");
    EXPECT_EQ(mine.GetVarItem(1).DeviceUPID(), 1000);
    EXPECT_FALSE(mine.GetVarItem(1).IsValid());

    // An integer variable takes bounds that only the parameter's read brings: the login read
    // every value, a failed read leaves one not valid.
    TParameter& speed = *parameters.GetParameter(1234);
    const std::any dragged_speed(static_cast<TPropertyObject*>(&speed));
    speed.ClearFlag(pfValid);
    run_.dialogs.ExpectMessage(
        "The parameter 'Max speed' has not been read from the drive yet. Drop it again once it "
        "shows its value.",
        mrOk);
    EXPECT_TRUE(window.MainTreeView->UserDragDrop(dragged_speed, section));
    EXPECT_EQ(mine.GetVarCount(), 2);
    speed.SetFlag(pfValid);
    EXPECT_TRUE(window.MainTreeView->UserDragDrop(dragged_speed, section));
    ASSERT_EQ(mine.GetVarCount(), 3);
    EXPECT_EQ(mine.GetVarName(2), "Max speed_(04D2h)");
    EXPECT_EQ(mine.GetVarItem(2).DeviceUPID(), 1234);
    EXPECT_FALSE(mine.GetVarItem(2).IsValid());
  });
}

TEST_F(TreeAppFormTest, ClosingTheLastWindowWithADeviceOpenAsksAndNoKeepsIt) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    run_.dialogs.ExpectMessage("Are you sure you want to close this window?", mrNo);
    window.Close();
    EXPECT_TRUE(window.Visible());
  });
}

// The drive's first status word: online (bit 15), the firmware running (bit 14) or not.
constexpr uint16_t kOnline = 0x8000;
constexpr uint16_t kFirmwareRunning = 0x4000;

// The window once the status service has the drive online.
void SettleOnline(TTreeAppForm& window) {
  RunUntil([&window] {
    window.ResetAct->Update();
    return window.ResetAct->Enabled();
  });
}

TEST_F(TreeAppFormTest, RebootAsksAndYesResetsTheDrive) {
  drive_.Memory().SetStatusWords({kOnline, 0, 0, 0});
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    SettleOnline(window);
    run_.dialogs.ExpectMessage("Do you really want to reboot the controller?", mrCancel);
    window.ResetAct->Execute();
    run_.dialogs.ExpectMessage("Do you really want to reboot the controller?", mrYes);
    window.ResetAct->Execute();
    RunUntil([this] { return Requests().back() == "22"; });
  });
  const Strings requests = Requests();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "22"), 1);
}

TEST_F(TreeAppFormTest, StopAsksWhileTheFirmwareRunsAndYesStopsIt) {
  drive_.Memory().SetStatusWords({kOnline | kFirmwareRunning, 0, 0, 0});
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    SettleOnline(window);
    run_.dialogs.ExpectMessage("Do you really want to stop the firmware?", mrYes);
    window.AcStop->Execute();
    RunUntil([this] { return Requests().back() == "21"; });
  });
}

TEST_F(TreeAppFormTest, StopAsksNothingWhenTheFirmwareIsStopped) {
  drive_.Memory().SetStatusWords({kOnline, 0, 0, 0});
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    SettleOnline(window);
    window.AcStop->Update();
    ASSERT_TRUE(window.AcStop->Enabled());
    window.AcStop->Execute();
    RunUntil([this] { return Requests().back() == "21"; });
  });
}

TEST_F(TreeAppFormTest, RebootAndStopWaitUntilTheDriveReportsOnline) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    Settle(window);
    for (TAction* action : {window.ResetAct, window.AcStop}) {
      action->Update();
      EXPECT_FALSE(action->Enabled()) << action->Caption();
    }
  });
}

TEST_F(TreeAppFormTest, GoOfflineAsksAndTheComboShowsTheDeviceOffline) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    window.AcGoOffline->Update();
    ASSERT_TRUE(window.AcGoOffline->Enabled());
    run_.dialogs.ExpectMessage("Do you really want to go offline?", mrYes);
    window.AcGoOffline->Execute();
    RunUntil([&window] { return window.DeviceCbo->Text() == "BOX1 offline"; });
  });
}

TEST_F(TreeAppFormTest, AGuestHasNeitherParametersNorDownloads) {
  LoginThen("guest", "", [](TTreeAppForm& window) {
    RunUntil([&window] { return window.CurrentDevice() != nullptr; });
    for (TAction* action : {window.ShowParameterService, window.SetupAct, window.LoadMotDefAct}) {
      action->Update();
      EXPECT_FALSE(action->Enabled()) << action->Caption();
    }
    window.FindAct->Update();
    EXPECT_TRUE(window.FindAct->Enabled());
  });
}

}  // namespace
}  // namespace tav
