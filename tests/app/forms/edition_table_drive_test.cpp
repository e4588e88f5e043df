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
#include "tests/sim/drive_zeb_table.h"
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
// to save the changed table, with the drive lost and once it answers again, when the rows never
// written went to it.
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
    // Once the drive is back its table is read again, and the rows never written go to it now.
    run_.dialogs.ExpectMessage("These rows were changed but not written to it: 1, 2.", mrYes);
    drive_.ZebTable().ClearFaults();  // a silent drive kept it
    drive_.SetSilent(false);
    ASSERT_TRUE(RunUntil(window, [&] { return table.ControlPanel->Enabled(); }));
    ASSERT_TRUE(RunUntil(window, [&] { return table.ActPosValue->Caption() == "41.22 mm"; }));
    EXPECT_TRUE(first.RowPanel->Enabled());
    ASSERT_TRUE(RunUntil(window, [&] { return table.Service()->Undelivered().empty(); }));
    EXPECT_EQ(first.FCmdCaption->Color(), clDefault);
    EXPECT_EQ(drive_.ZebTable().Entry(1),
              sim::DriveZebTable::EntryImage(1, "Go Out", 300000, 0, 100));
    // The entries written at last are a change of the table, after the Noes above too: neither
    // in the drive's flash nor in a file.
    before_close_ = [this] {
      run_.dialogs.ExpectMessage("Save it in the drive before closing?", mrNo);
      run_.dialogs.ExpectMessage("Save it to a file before closing?", mrNo);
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

using test::TDriveReturn;

// How the drive comes back (test::TDriveReturn), and what row 1 shows then.
struct TRowReturnCase {
  const char* name;
  TDriveReturn kind;
  const char* row_shows;  // row 1's value once the drive is back
  const char* hint;       // row 1's mark then: "" none
};

class EditionTableDriveReturnTest : public EditionTableDriveTest,
                                    public testing::WithParamInterface<TRowReturnCase> {
 protected:
  static constexpr char kQuestion[] =
      "The table was read again from the drive. These rows were changed but not written to it: "
      "1. Write them to the drive now?";
  static constexpr char kNotWritten[] =
      "The command is not started: its change was not written to the drive";
};

// After the return each row shows what the drive holds, or is marked and its Go is refused with
// the reason: the drive starts no row other than the one shown.
TEST_P(EditionTableDriveReturnTest, AfterTheDrivesReturnEachRowIsTheDrivesOrMarked) {
  const TRowReturnCase& c = GetParam();
  const bool refused =
      c.kind == TDriveReturn::kRefusedEditYes || c.kind == TDriveReturn::kRefusedEditNo;
  const std::string at_30 = sim::DriveZebTable::EntryImage(1, "Go Out", 300000, 0, 100);
  const std::string at_50 = sim::DriveZebTable::EntryImage(1, "Go Out", 500000, 0, 100);
  LoginToDrive([&](TZebConfiguratorAppForm& window) {
    OpenTableWindow(window);
    TZebAppForm& table = TableWindow();
    TCmdLineView& first = *table.Rows()[0];
    ASSERT_TRUE(RunUntil(window, [&] { return table.ActPosValue->Caption() == "41.22 mm"; }));
    if (refused) {
      drive_.ZebTable().Fail(0x12, sim::DriveZebTable::kNoAnswer);
      run_.dialogs.ExpectMessage("Command 1 of the position table could not be written", mrOk);
    }
    first.FValueEdit->SetText("30");
    table.RowChanged(*first.FValueEdit);
    if (!refused) {
      ASSERT_TRUE(RunUntil(window, [&] { return drive_.ZebTable().Entry(1) == at_30; }));
    }
    drive_.SetSilent(true);
    ASSERT_TRUE(RunUntil(window, [&] { return !table.ControlPanel->Enabled(); }));
    // The drive restarts: its table is the defaults again.
    drive_.ZebTable().Preset();
    drive_.ZebTable().ClearFaults();  // a silent drive kept it
    if (c.kind == TDriveReturn::kTableNotReadable) {
      drive_.ZebTable().Fail(0x01, sim::DriveZebTable::kBadRequest);
    }
    if (refused) {
      // While the question shows, the row is marked and the drive starts nothing of it.
      run_.dialogs.ExpectMessage(
          kQuestion, c.kind == TDriveReturn::kRefusedEditYes ? mrYes : mrNo, [&] {
            EXPECT_EQ(first.FValueEdit->Text(), "30");
            EXPECT_EQ(first.FCmdCaption->Color(), TZebAppForm::kUndeliveredColor);
            table.ExecCmd(1);
          });
      run_.dialogs.ExpectMessage(kNotWritten, mrOk);
    }
    drive_.SetSilent(false);
    ASSERT_TRUE(RunUntil(window, [&] {
      return table.ControlPanel->Enabled() && first.FValueEdit->Text() == c.row_shows &&
             first.FCmdCaption->Hint() == c.hint && run_.dialogs.Verify().empty();
    })) << first.FValueEdit->Text() << " " << first.FCmdCaption->Hint() << " "
        << run_.dialogs.Verify();
    if (c.kind == TDriveReturn::kRefusedEditYes) {
      ASSERT_TRUE(RunUntil(window, [&] { return drive_.ZebTable().Entry(1) == at_30; }));
    } else {
      EXPECT_EQ(drive_.ZebTable().Entry(1), at_50);
    }
    const size_t started = drive_.ZebTable().StartedCommands().size();
    if (c.kind == TDriveReturn::kTableNotReadable) {
      EXPECT_EQ(first.FCmdCaption->Color(), TZebAppForm::kNotReadColor);
      run_.dialogs.ExpectMessage("The command is not started: the table is not read again", mrOk);
      table.ExecCmd(1);
      EXPECT_EQ(run_.dialogs.Verify(), "");
      EXPECT_EQ(drive_.ZebTable().StartedCommands().size(), started);
    } else {
      EXPECT_EQ(first.FCmdCaption->Color(), clDefault);
      table.ExecCmd(1);
      ASSERT_TRUE(RunUntil(window, [&] {
        return drive_.ZebTable().StartedCommands().size() > started;
      }));
      EXPECT_EQ(drive_.ZebTable().StartedCommands().back(), 1);
    }
    // The closing questions are another matter: the table counts as saved.
    before_close_ = [this] {
      TableWindow().Service()->Table().SetModified(false);
      TableWindow().Service()->Table().ClearChanged();
      run_.dialogs.ExpectMessage(kModeQuestion, mrNo);
    };
  });
}

INSTANTIATE_TEST_SUITE_P(
    Returns, EditionTableDriveReturnTest,
    testing::Values(
        TRowReturnCase{"DeliveredEditThenARestart", TDriveReturn::kDeliveredEdit, "50", ""},
        TRowReturnCase{"RefusedEditWrittenOnReturn", TDriveReturn::kRefusedEditYes, "30", ""},
        TRowReturnCase{"RefusedEditGivesWayToTheDrive", TDriveReturn::kRefusedEditNo, "50", ""},
        TRowReturnCase{"TableNotReadableOnReturn", TDriveReturn::kTableNotReadable, "30",
                    "Not read from the drive since it came back or a load was not written whole: "
                    "the drive may hold another command here."}),
    [](const testing::TestParamInfo<TRowReturnCase>& param) {
      return std::string(param.param.name);
    });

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
