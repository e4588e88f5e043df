// The device tree window on a drive: selection, windows, logout and the controller's commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <utility>
#include <vector>

#include "app/forms/login/device_login_dialog.h"
#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/variables/dir_item.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "tests/app/forms/tree_app_form_fixture.h"
#include "tests/sim/drive_scope.h"
#include "tests/sim/drive_trees.h"
#include "ui/application.h"
#include "ui/controls/tool_bar.h"
#include "ui/keys.h"
#include "ui/menu.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

class TreeAppFormTest : public testing::Test, public test::TreeAppFormFixture {};

// The devices under "Project" in the window's tree.
int DevicesShown(const TTreeAppForm& window) { return window.MainTreeView->Item(0)->Count(); }

// Up is tried at two depths: on the device it stays disabled although the tree has the root above
// it, and on "Parameters" it leads back to the device. Update comes before each look at Enabled,
// because the selection has changed since the action's state was last worked out.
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

// The login dialog is announced only between the two key presses, so a dialog opened by the first
// one, on the device, would find nothing expecting it.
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
    // The dialog's button may leave work to the loop, so the test waits for the main form to be
    // ready again before the callback ends.
    RunUntil([] { return MainForm->IsReady(); });
  });
}

// The second window shows the same device as the first, so a logout from one must empty both
// trees. The test watches the model's change event to see that they do so together.
TEST_F(TreeAppFormTest, NewOpensAWindowOnTheEntryAndLogoutLogsTheDeviceOut) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    window.NewCommanderAct->Execute();
    // A new window is added at the end of the main form's list, behind the one that the login
    // opened.
    auto& second = dynamic_cast<TTreeAppForm&>(*MainForm->WindowList().back().second);
    EXPECT_EQ(second.GetSelectedPath(),
              DevicePath());  // the entry of the first window
    TModelManager& model = MainForm->System().DeviceManager().Model();
    ASSERT_EQ(DevicesShown(window), 1);
    ASSERT_EQ(DevicesShown(second), 1);
    // What both trees show after each refresh from the logout on.
    std::vector<std::pair<int, int>> refreshes;
    // Counts the devices of both trees at the moment of each refresh. A tree that lagged behind
    // would leave a pair such as {0, 1}, which a look at the final state alone could not show.
    model.OnChange = [&](TModelManager&) {
      refreshes.emplace_back(DevicesShown(window), DevicesShown(second));
    };
    window.LogoutAct->Update();
    ASSERT_TRUE(window.LogoutAct->Enabled());
    window.LogoutAct->Execute();
    TDeviceManager& devices = MainForm->System().DeviceManager();
    // Both conditions are needed: the device may be gone from the manager before the model has
    // reported its change, and the list of refreshes would then still be empty.
    RunUntil([&] { return devices.GetDeviceCount() == 0 && !refreshes.empty(); });
    // The handler refers to local variables of this callback and to the second window, so it must
    // be taken off before that window closes and the callback returns.
    model.OnChange = nullptr;
    EXPECT_EQ(refreshes, (std::vector<std::pair<int, int>>{{0, 0}}));
    second.Close();  // one of two: nothing asked
  });
  // Read once the login's callback is through, so this also says that no other request follows the
  // logout.
  EXPECT_EQ(Requests().back(), "02");
}

// The path of the model item as the window's selection names it.
std::string PathOf(const TModelItem& item) {
  // The root ends in one backslash and the next level adds another, which gives the double one of
  // a full path: "Project:\" and "\" and the device's name make "Project:\\BOX1 on COM3
  // (SERVICE)".
  if (!item.Parent()) return item.Caption() + ":\\";
  return PathOf(*item.Parent()) + "\\" + item.Caption();
}

// Drops a text parameter, then the variable made from it, then an integer parameter, on one user
// section, whose count goes from 1 to 3. Each new variable takes the UPID of its source but not
// its value: it starts as not valid until it is read itself.
TEST_F(TreeAppFormTest, AParameterOrVariableDroppedOnAUserSectionBecomesAVariableReadAnew) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    TDevice& device = *window.CurrentDevice();
    ASSERT_TRUE(device.HasService("VariableService"));
    auto& variables = dynamic_cast<TVariableService&>(device.GetService("VariableService"));
    auto& parameters = dynamic_cast<TParameterService&>(device.GetService("ParameterService"));
    TDirItem& mine = variables.CreateDir("Mine", "Mine", vkUserDefined, 0xFF);
    TModelManager& model = device.Manager().Model();
    // The directory's node reaches the tree with the model's update, so the selection has to wait
    // for it.
    RunUntil([&model] { return !model.Updating(); });
    window.SelectPath(PathOf(mine.ModelItem()));
    TTreeNode* section = window.MainTreeView->Selected();
    ASSERT_EQ(section->Text(), "Mine");
    // The parent is no user section and serves as the target that must refuse the drag.
    TTreeNode* elsewhere = section->Parent();

    TParameter& name = *parameters.GetParameter(1000);  // a text: it needs no value
    // std::any gives its content back only under the exact type it was stored with, so the pointer
    // is cast to the base class first. The same parameter stored as a TParameter* is refused
    // below.
    const std::any dragged_name(static_cast<TPropertyObject*>(&name));
    EXPECT_FALSE(window.MainTreeView->UserDragOver(dragged_name, elsewhere));
    EXPECT_FALSE(window.MainTreeView->UserDragOver(std::any(&name), section));  // not offered
    ASSERT_TRUE(window.MainTreeView->UserDragDrop(dragged_name, section));
    ASSERT_EQ(mine.GetVarCount(), 1);
    // The name is the caption followed by the UPID in four hexadecimal digits: 1000 is 03E8h, and
    // 1234 further down is 04D2h.
    EXPECT_EQ(mine.GetVarName(0), "Name_(03E8h)");
    EXPECT_EQ(mine.GetVarItem(0).DeviceUPID(), 1000);  // read by the parameter's UPID
    EXPECT_FALSE(mine.GetVarItem(0).IsValid());

    // A variable dropped on the section it already belongs to is not turned away as a duplicate: a
    // second one with the same name and UPID joins it.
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
    // Puts the parameter into the state that a failed read leaves, without having to make the
    // drive fail.
    speed.ClearFlag(pfValid);
    run_.dialogs.ExpectMessage(
        "The parameter 'Max speed' has not been read from the drive yet. Drop it again once it "
        "shows its value.",
        mrOk);
    // The drop counts as handled although it ends in the message, so the result is true while the
    // section keeps its two variables.
    EXPECT_TRUE(window.MainTreeView->UserDragDrop(dragged_speed, section));
    EXPECT_EQ(mine.GetVarCount(), 2);
    // With the flag back, the very same dragged object is accepted, which shows that the refusal
    // hung on the missing value alone.
    speed.SetFlag(pfValid);
    EXPECT_TRUE(window.MainTreeView->UserDragDrop(dragged_speed, section));
    ASSERT_EQ(mine.GetVarCount(), 3);
    EXPECT_EQ(mine.GetVarName(2), "Max speed_(04D2h)");
    EXPECT_EQ(mine.GetVarItem(2).DeviceUPID(), 1234);
    EXPECT_FALSE(mine.GetVarItem(2).IsValid());
  });
}

// The question belongs to the last window only; the logout test above closes one of two windows
// and announces no message. The answer has to be set up before Close, which asks it.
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
// Joined with kOnline it gives 0xC000, a running drive; kOnline alone is a drive whose firmware is
// stopped. This bit decides whether the stop command asks first.
constexpr uint16_t kFirmwareRunning = 0x4000;

// The window once the status service has the drive online.
void SettleOnline(TTreeAppForm& window) {
  // The reboot action is enabled only while the drive is online, so it serves as the sign of that
  // state. It is updated on each pass, or the loop would keep looking at an old result. A test
  // must set the online bit before its login, since without it the condition is not met.
  RequireApplication().RunUntil([&window] {
    window.ResetAct->Update();
    return window.ResetAct->Enabled();
  });
}

// The same command is given twice, first refused and then confirmed. The wait ends when the reset
// request "22" arrives, and the count afterwards shows that the refused command had sent none.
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
  // The two bits make 0xC000. They are set before the login so that the window finds the firmware
  // running from its first look at the status.
  drive_.Memory().SetStatusWords({kOnline | kFirmwareRunning, 0, 0, 0});
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    SettleOnline(window);
    run_.dialogs.ExpectMessage("Do you really want to stop the firmware?", mrYes);
    window.AcStop->Execute();
    RunUntil([this] { return Requests().back() == "21"; });
  });
}

// No message is announced here, in contrast to the test above: the stop request "21" has to reach
// the drive straight from Execute, without a question.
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

// The status words stay as the fixture has them, and Settle takes the place of SettleOnline, which
// would wait for the very state that must not come about here.
TEST_F(TreeAppFormTest, RebootAndStopWaitUntilTheDriveReportsOnline) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    Settle(window);
    for (TAction* action : {window.ResetAct, window.AcStop}) {
      action->Update();
      EXPECT_FALSE(action->Enabled()) << action->Caption();
    }
  });
}

// The device stays in the combo box and only its text changes, from "BOX1 on COM3 (SERVICE)" to
// "BOX1 offline". The loop has to run until then, because the change need not be complete when
// Execute returns.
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

// The entry of a service that does not run cannot be chosen, and says why in the menu and on the
// tool bar: the control panel and the command table of the fixture's drive do not start, and its
// oscilloscope is of a version the program does not know.
TEST_F(TreeAppFormTest, AServicesEntryWhoseServiceDoesNotRunIsDisabledAndSaysWhy) {
  // Set before the login, so that the window meets the unknown oscilloscope from the start.
  sim::DriveScope::Description unknown;
  unknown.version = 0x16;
  drive_.Scope().SetDescription(unknown);
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    Settle(window);
    // The hints tell two reasons apart: a service that the drive does not offer in a usable form
    // is "not available on this drive", while one that was tried and failed "could not be
    // started". An enabled entry has an empty hint.
    const struct {
      TAction* action;
      bool enabled;
      std::string hint;
    } cases[] = {
        {window.ShowParameterService, true, ""},
        {window.StartOscilloscopeAct, false,
         "Oscilloscope: the service is not available on this drive"},
        {window.ShowCtrlPnl, false, "Control Panel: the service could not be started"},
        {window.ShowCommandTableService, false, "Command Table: the service could not be started"},
        {window.ShowCurveSector, true, ""},
    };
    // The action alone is updated; its menu entry and tool button must then show the same hint,
    // and the entry the same enabled state.
    for (const auto& c : cases) {
      c.action->Update();
      EXPECT_EQ(c.action->Enabled(), c.enabled) << c.hint;
      EXPECT_EQ(c.action->Hint(), c.hint);
      // The entry is found by its action, not by caption or position, so the menu may be reordered
      // or renamed without harm. Only direct items of the menu are searched, not those of a
      // submenu.
      const TMenuItem* entry = nullptr;
      for (int i = 0; i < window.ServicesMenu->Count(); ++i) {
        TMenuItem* candidate = window.ServicesMenu->Items(i);
        if (candidate->Action() == c.action) entry = candidate;
      }
      ASSERT_NE(entry, nullptr) << c.hint;
      EXPECT_EQ(entry->Enabled(), c.enabled) << c.hint;
      EXPECT_EQ(entry->Hint(), c.hint);
      const TToolButton* button = nullptr;
      for (int i = 0; i < window.ToolBar1->ControlCount(); ++i) {
        // The tool bar's controls need not all be buttons, so the cast may give null and such a
        // control is passed over.
        const auto* candidate = dynamic_cast<const TToolButton*>(window.ToolBar1->Controls(i));
        if (candidate && candidate->Action() == c.action) button = candidate;
      }
      ASSERT_NE(button, nullptr) << c.hint;
      EXPECT_EQ(button->Hint(), c.hint);
    }
  });
}

// A guest on a drive whose firmware offers neither messages nor curves: every entry of the
// Services and Controller menus that cannot be chosen says why in its hint.
TEST_F(TreeAppFormTest, EveryDisabledServicesAndControllerEntrySaysWhy) {
  // This firmware name changes the reasons given: the command table, which could not be started in
  // the test above, is now not available on the drive at all. The node must be in the drive's
  // memory before the login.
  drive_.Memory().AddInfoNode(0x1100, 0, sim::InfoNodeBytes(sim::kTreeFileNode, 2, "Lacking_T1_V1"));
  drive_.Memory().SetStatusWords({kOnline, 0, 0, 0});
  LoginThen("guest", "", [](TTreeAppForm& window) {
    // Waiting for the online state keeps actions that depend on it, such as the reboot, from being
    // disabled for that reason and adding hints of their own.
    SettleOnline(window);
    std::vector<std::string> hints;
    for (const TMenuItem* menu : {window.ServicesMenu, window.ControllerMenu}) {
      for (TAction* action : test::ShownActions(*menu)) {
        action->Update();
        if (!action->Enabled()) hints.push_back(action->Hint());
      }
    }
    // The comparison covers the whole list in menu order, Services before Controller. A disabled
    // entry without a reason would add an empty string and fail the test, as would an entry that
    // is newly disabled.
    EXPECT_EQ(hints, (Strings{"Control Panel: the service could not be started",
                              "Messages: the service is not available on this drive",
                              "Curves: the service is not available on this drive",
                              "Parameters: not at the GUEST level",
                              "Command Table: the service is not available on this drive",
                              "Software: not at the GUEST level",
                              "Configuration: not at the GUEST level",
                              "Export Raw Data: not at the GUEST level",
                              "Create UPID List: not at the GUEST level",
                              "Motor Wizard: not at the GUEST level"}));
  });
}

// The search stays open to a guest although the parameter list does not, since some parameters can
// be read at that level; the guest rows of the search tests find 1011 that way.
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
