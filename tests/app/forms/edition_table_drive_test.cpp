// The Zeb edition against its position table drive (drive_sim --edition-table), which has no
// configurator service: the edition's window says so and offers none of the drive's actions,
// and the position table window ("Zeb Configurator") follows the drive through logouts, logins
// and a lost link, and asks its closing questions before the program's Exit takes the drive.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "edition/configurator/zeb_configurator_service.h"
#include "edition/edition_shell.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "edition/forms/table/cmd_line_view.h"
#include "edition/forms/table/zeb_app_form.h"
#include "edition/service/zeb_service.h"
#include "edition/table/zeb_table.h"
#include "tests/app/forms/edition_drive_fixture.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

constexpr char kModeQuestion[] = "Switch back to IO control before closing?";

class EditionTableDriveTest : public testing::Test, public test::EditionDriveFixture {
 protected:
  EditionTableDriveTest() : EditionDriveFixture({}, test::TEditionDrive::kTable) {}

  static TZebAppForm& TableWindow() { return *ProgramForms.ZebAppForm; }
  // Tools > Zeb Configurator of the edition's window, until the window shows the drive's table.
  void OpenTableWindow(TZebConfiguratorAppForm& window) {
    EditionShell->ShowZebAppForm();
    ASSERT_TRUE(RunUntil(window, [] { return TableShown(); }));
    // The program's end asks as the window's own close does; the drive stays in PC control.
    before_close_ = [this] {
      if (TableWindow().Service()) run_.dialogs.ExpectMessage(kModeQuestion, mrNo);
    };
  }
  static bool TableShown() {
    const TZebAppForm& table = TableWindow();
    return table.Service() && table.ZebTablePnl->Visible() && !table.Rows().empty() &&
           table.Rows()[0]->FCmdCaption->Text() == "Go Out";
  }
  TDevice* Drive() const {
    TDeviceManager& devices = MainForm->System().DeviceManager();
    return devices.GetDeviceCount() > 0 ? &devices.GetDeviceAtIndex(0) : nullptr;
  }
  // The drive falls silent until the device counts its link as lost, then answers again until
  // the device is online once more.
  void LoseTheLinkAndRegainIt(TZebConfiguratorAppForm& window) {
    drive_.SetSilent(true);
    ASSERT_TRUE(RunUntil(window, [&] { return Drive()->DeviceType() == dtConnectionLost; }));
    drive_.SetSilent(false);
    ASSERT_TRUE(RunUntil(window, [&] { return Drive()->DeviceType() == dtOnline; }));
  }
};

// The window stays blank and says why: the drive's modules declare no configurator service.
// Save Permanently and the setups stay disabled, and the save sends nothing when run anyway.
TEST_F(EditionTableDriveTest, TheEditionsWindowSaysTheDriveHasNoConfiguratorAndOffersNothing) {
  LoginToDrive([this](TZebConfiguratorAppForm& window) {
    ASSERT_NE(window.Service(), nullptr);
    EXPECT_EQ(window.Service()->GetServiceStatus(), ssNotAvailable);
    EXPECT_FALSE(window.MainPanel->Visible());
    EXPECT_TRUE(window.ServiceReasonPnl->Visible());
    EXPECT_EQ(window.ServiceReasonLbl->Caption(),
              "This drive has no configurator service, so this window shows nothing of it. A "
              "drive with a position table shows it in Tools > Zeb Configurator.");
    window.UpdateActions();
    for (TAction* action : {window.SaveToFlashAct, window.MotWizAct, window.IOWizAct,
                            window.PIDSetupAct}) {
      SCOPED_TRACE(action->Caption());
      EXPECT_FALSE(action->Enabled());
    }
    EXPECT_TRUE(window.LogoutAct->Enabled());
    const size_t requests = drive_.Requests().size();
    window.SaveToFlashActExecute();
    window.MotWizActExecute();
    ASSERT_TRUE(RunUntil(window, [&] { return drive_.Requests().size() > requests; }));
    for (size_t i = requests; i < drive_.Requests().size(); ++i) {
      EXPECT_NE(static_cast<uint8_t>(drive_.Requests()[i][0]), sim::DriveEditionTable::kCommand);
    }
  });
}

// The drive falls silent while a row's value goes to it: the table window says that the
// connection is lost, shows none of the drive's last values as live, disables the control, the
// settings, the sequencer and the rows, and marks the row whose value never reached the drive;
// an edit that comes meanwhile is refused and marked too. The program's Exit then asks whether
// to save the changed table, with the drive lost and once it answers again.
TEST_F(EditionTableDriveTest, ADriveLostDuringAnEntrysWriteLeavesTheRowMarkedAndTheWindowSaysSo) {
  LoginToDrive([&](TZebConfiguratorAppForm& window) {
    OpenTableWindow(window);
    TZebAppForm& table = TableWindow();
    TCmdLineView& first = *table.Rows()[0];
    TCmdLineView& second = *table.Rows()[1];
    ASSERT_TRUE(RunUntil(window, [&] { return table.ActPosValue->Caption() == "41.22 mm"; }))
        << table.ActPosValue->Caption();
    drive_.ZebTable().Fail(0x12, sim::DriveZebTable::kNoAnswer);  // the write goes unanswered
    first.FValueEdit->SetText("30");
    table.RowChanged(*first.FValueEdit);
    drive_.SetSilent(true);
    // The write's failure: which command of which drive, in the drive's words.
    const std::string unwritten = "Command 1 of the position table could not be written to " +
                                  Drive()->DescriptiveName() +
                                  ": Time out: No response from controller";
    run_.dialogs.ExpectMessage(unwritten, mrOk);
    ASSERT_TRUE(RunUntil(window, [&] { return !table.ControlPanel->Enabled(); }));
    EXPECT_EQ(table.ActStateValue->Caption(), "Connection lost");
    for (TLabel* value : {table.ActPosValue, table.DemPosValue, table.TargetPosValue,
                          table.ActCmdValue, table.HomedflagValue, table.CycleTimeValueLbl}) {
      EXPECT_EQ(value->Caption(), "");
    }
    EXPECT_FALSE(table.SettingsPage->Enabled());
    EXPECT_FALSE(table.SequencerPage->Enabled());
    EXPECT_FALSE(first.RowPanel->Enabled());
    ASSERT_TRUE(RunUntil(window, [&] { return first.FCmdCaption->Hint() != ""; }));
    EXPECT_EQ(first.FCmdCaption->Color(), TZebAppForm::kUndeliveredColor);
    EXPECT_EQ(first.FCmdCaption->Hint(),
              "Not written to the drive: the connection was lost, or the drive refused it.");
    run_.dialogs.ExpectMessage("the change was not written to the drive", mrOk);
    second.FValueEdit->SetText("-20");
    table.RowChanged(*second.FValueEdit);
    EXPECT_EQ(second.FCmdCaption->Color(), TZebAppForm::kUndeliveredColor);
    EXPECT_EQ(table.Service()->Undelivered(), (std::set<int32_t>{1, 2}));
    // Exit asks about the changed table; No to each keeps the program running.
    run_.dialogs.ExpectMessage("Save it in the drive before closing?", mrNo);
    run_.dialogs.ExpectMessage("Save it to a file before closing?", mrNo);
    run_.dialogs.ExpectMessage(kModeQuestion, mrCancel);
    window.ExitAct->Execute();
    EXPECT_EQ(run_.dialogs.Verify(), "");
    drive_.SetSilent(false);
    ASSERT_TRUE(RunUntil(window, [&] { return table.ControlPanel->Enabled(); }));
    ASSERT_TRUE(RunUntil(window, [&] { return table.ActPosValue->Caption() == "41.22 mm"; }));
    EXPECT_TRUE(first.RowPanel->Enabled());
    EXPECT_EQ(first.FCmdCaption->Color(), TZebAppForm::kUndeliveredColor);  // still not written
    // The unwritten entries still count as a change of the table, after the No above too.
    before_close_ = [this] {
      run_.dialogs.ExpectMessage("Save it in the drive before closing?", mrNo);
      run_.dialogs.ExpectMessage(kModeQuestion, mrNo);
    };
  });
}

// After the table window's own logout it shows nothing of the drive as live and offers none of
// its controls.
TEST_F(EditionTableDriveTest, AfterItsLogoutTheTableWindowShowsNothingLiveAndNoControl) {
  LoginToDrive([&](TZebConfiguratorAppForm& window) {
    OpenTableWindow(window);
    TZebAppForm& table = TableWindow();
    ASSERT_TRUE(RunUntil(window, [&] { return table.HomedflagValue->Caption() == "Yes"; }));
    EXPECT_TRUE(table.ControlPanel->Enabled());
    run_.dialogs.ExpectMessage(kModeQuestion, mrNo);
    table.LogoutAct->Execute();
    ASSERT_TRUE(RunUntil(window, [&] { return !table.Service() && !Drive(); }));
    for (TLabel* value : {table.ActStateValue, table.ActCmdValue, table.ActPosValue,
                          table.DemPosValue, table.TargetPosValue, table.InPositionflagValue,
                          table.HomedflagValue, table.CycleTimeValueLbl}) {
      EXPECT_EQ(value->Caption(), "");
    }
    EXPECT_FALSE(table.ControlPanel->Enabled());
    for (TCheckBox* request : {table.EnableChk, table.HomeChk, table.StopChk}) {
      EXPECT_FALSE(request->Checked());
    }
    EXPECT_FALSE(table.PCControlRadio->Checked());
    EXPECT_FALSE(table.IOControlRadio->Checked());
  });
}

// Exit of the edition's window with a table changed and written to the drive asks the table
// window's questions, and closes once they are answered.
TEST_F(EditionTableDriveTest, ExitWithAChangedTableAsksTheTableWindowsQuestions) {
  LoginToDrive([&](TZebConfiguratorAppForm& window) {
    OpenTableWindow(window);
    TZebAppForm& table = TableWindow();
    TCmdLineView& first = *table.Rows()[0];
    first.FValueEdit->SetText("30");
    table.RowChanged(*first.FValueEdit);
    ASSERT_TRUE(RunUntil(window, [&] { return table.Service()->PendingRequests() == 0; }));
    ASSERT_TRUE(table.Service()->Table().Changed());
    run_.dialogs.ExpectMessage("Save it in the drive before closing?", mrNo);
    run_.dialogs.ExpectMessage("Save it to a file before closing?", mrNo);
    run_.dialogs.ExpectMessage(kModeQuestion, mrNo);
    before_close_ = nullptr;
    window.ExitAct->Execute();
    EXPECT_EQ(run_.dialogs.Verify(), "");
    EXPECT_TRUE(MainForm->WindowList().empty());
  });
}

// Logged out and in again from the edition's window with the table window open, the table window
// shows the new device's table, after a plain session and after one whose link was lost and came
// back.
class EditionTableDriveLoginTest : public EditionTableDriveTest,
                                   public testing::WithParamInterface<bool> {};

TEST_P(EditionTableDriveLoginTest, TheTableWindowShowsTheTableAgainAfterALogoutAndALogin) {
  LoginToDrive([&](TZebConfiguratorAppForm& window) {
    OpenTableWindow(window);
    if (GetParam()) LoseTheLinkAndRegainIt(window);
    run_.dialogs.ExpectMessage(kModeQuestion, mrNo);
    window.LogoutAct->Execute();
    ASSERT_TRUE(RunUntil(window, [&] {
      return !Drive() && !window.Device() && !TableWindow().Service() && MainForm->IsReady();
    }));
    ASSERT_TRUE(LoginAgain(window));
    EXPECT_TRUE(RunUntil(window, [] { return TableShown(); }));
    EXPECT_TRUE(TableWindow().Visible());
  });
}

INSTANTIATE_TEST_SUITE_P(PlainAndAfterALostLink, EditionTableDriveLoginTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                           return param.param ? "AfterALostLink" : "Plain";
                         });

}  // namespace
}  // namespace tav
