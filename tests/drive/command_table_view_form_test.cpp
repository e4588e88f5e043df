// The command table window on the simulated drive's table: the list, the edit panel of the
// selected entry, Apply, the selection's copy and paste, the transfer questions and the warning of
// a table not downloaded.
#include "drive/forms/command_table_view_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "data/views/upid_browser_form.h"
#include "device/config/mod_check_form.h"
#include "device/properties/property_window.h"
#include "device/views/application_view.h"
#include "drive/command_table/command_table_service.h"
#include "runtime/msg_dlg_types.h"
#include "script/paths/program_path.h"
#include "runtime/text/format.h"
#include "script/tasks/script_task_interface.h"
#include "script/tasks/script_task_manager.h"
#include "scripting/debugger/script_debugger.h"
#include "tests/drive/command_table_fixture.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/keys.h"
#include "ui/printing/recording_printer.h"
#include "ui/recording_canvas.h"

namespace tav {
namespace {

// The cases run inside the login callback, with the window open on a live service. Changes made
// through the service reach the list only when the loop runs, so a case waits with RunUntil before
// it reads a row that has changed.
class CommandTableViewFormTest : public testing::Test, public test::CommandTableFixture {
 protected:
  // The window of the table once the start-up upload has shown the drive's table.
  void Shown(const std::function<void(TCommandTableViewForm&)>& check) {
    Login([&](TTreeAppForm& window) {
      // Entry 1 writes 5 to the drive's position parameter and runs entry 2.
      const TMotionCmd* write = Service().FindMotionCmd(2, 1);
      // Starts from the command's defaults, which also gives the list its two elements.
      std::vector<TMotionCmdParValue> values;
      Service().ResetParameterValues(write, values);
      values[0].Value = 1234;
      values[1].Value = 5;
      Service().SetEntry(1, "Write", 2, values, write);
      check(Opened(window, DevicePath() + "\\Command Table"));
    });
  }

  static TCommandTableService& Service() { return Table(); }
  // The window of the table shown at the path.
  static TCommandTableViewForm& Opened(TTreeAppForm& window, const std::string& path) {
    window.SelectPath(path);
    TCommandTableViewForm* form = nullptr;
    // The view is created while the loop runs. Until then there is no current view, or one whose
    // panel belongs to another form, and the cast gives null, so the loop goes on.
    RunUntil([&] {
      TApplicationView* view = window.CurrentView();
      form = view ? dynamic_cast<TCommandTableViewForm*>(view->Panel()->Owner()) : nullptr;
      return form != nullptr;
    });
    return *form;
  }

  // Entry 1 becomes the command with its defaults but the values given; the window shows it.
  static void SetFirst(TCommandTableViewForm& form, const std::string& name, const TMotionCmd* command,
                       const std::vector<int64_t>& values) {
    std::vector<TMotionCmdParValue> typed;
    Service().ResetParameterValues(command, typed);
    // Only the leading parameters are overwritten and the rest keep their defaults; values may not
    // be longer than the command's parameter list.
    for (size_t i = 0; i < values.size(); ++i) typed[i].Value = values[i];
    form.ListView->SetFocus();  // what a case typed before is left
    Service().SetEntry(1, name, -1, typed, command);
    // The new name is the sign that the list has caught up, so it has to differ from the one shown
    // before. That is why the callers number their cases.
    RunUntil([&] { return Row(form, 0)[1] == name; });
    // The row is selected only now, so the edit panel is filled from the new entry.
    form.ListView->UserSelect({0}, 0);
  }

  // Element 0 is the row's caption and element i is sub item i - 1. An image is asked for by sub
  // item, so the text at [4] belongs to SubItemImage(3).
  static std::vector<std::string> Row(const TCommandTableViewForm& form, int index) {
    const TListItem& row = *form.ListView->Item(index);
    std::vector<std::string> texts{row.Caption()};
    for (int i = 0; i < row.SubItemCount(); ++i) texts.push_back(row.SubItem(i));
    return texts;
  }
};

// A row has 12 texts: number, name, command, eight parameter columns and the following entry.
// Unused parameter columns stay empty.
TEST_F(CommandTableViewFormTest, ListsEveryEntryWithItsCommandParametersAndSequence) {
  Shown([](TCommandTableViewForm& form) {
    ASSERT_EQ(form.ListView->Count(), 16);
    EXPECT_EQ(Row(form, 0),
              (std::vector<std::string>{"1", "Write", "Write Parameter", "UPID: 04D2h (Position)",
                                        "New value:  5", "", "", "", "", "", "", "2 (Custom Move)"}));
    // -1 means no image: the parameter names a UPID that exists.
    EXPECT_EQ(form.ListView->Item(0)->SubItemImage(2), -1);
    // The unknown command shows its IDs 0x12 and 3 as 123x, the last digit being left open.
    EXPECT_EQ(Row(form, 1)[2], "Unknown Command: 123xh");
    EXPECT_EQ(Row(form, 1)[3], "Par Byte 3..0: 00001234h");
    EXPECT_EQ(Row(form, 2)[1], "Stop At The End ");
    EXPECT_EQ(Row(form, 3)[0], "4");
    // An undefined entry still has its row, with nothing but the number.
    EXPECT_EQ(Row(form, 3)[1], "");
    EXPECT_EQ(form.StatusBar->PanelText(0), "Command Table");
  });
}

// The drive's module has a position shown scaled (7001), a boolean (7002), a radio bit of two
// choices (7003) and a radio word of three (7006); 6010 is a signed variable shown in HEX.
TEST_F(CommandTableViewFormTest, AValueScaledByAUPIDTakesTheFormatOfWhatTheUPIDNames) {
  // list is the text in the parameter column behind its label, problem tells whether that column
  // is marked, and edit and info are the edit box and the label beside it.
  struct Case {
    int64_t upid;
    int64_t value;
    const char* list;
    bool problem;
    const char* edit;
    const char* info;
  };
  // The value is brought to the form of the parameter named by the UPID. For the boolean 7002 only
  // the lowest bit counts, so 3 shows as True and 2 as False. For 7006 the low word counts, so
  // 10002h shows as 2, Torque; 7 names no choice and is marked. The UPID 2222h names nothing here,
  // so its value stays plain hexadecimal.
  const Case cases[] = {
      {7001, 1500, " 1.5 mm", false, "1.5 mm", ""},
      {7002, 3, " 00000001h (True)", false, "00000001h",
       "=True (00000000h=False, 00000001h=True)"},
      {7002, 2, " 00000000h (False)", false, "00000000h",
       "=False (00000000h=False, 00000001h=True)"},
      {7003, 1, " 00000001h (Inverted)", false, "00000001h",
       "=Inverted (00000000h=Normal, 00000001h=Inverted)"},
      {7006, 0x10002, " 00000002h (Torque)", false, "00000002h",
       "=Torque (00000000h=Off, 00000001h=Speed, etc.)"},
      {7006, 7, " 00000007h Unknown selection!", true, "00000007h",
       "=> Unknown selection! (00000000h=Off, 00000001h=Speed, etc.)"},
      {6010, 0xFFFFFFFE, " FFFFFFFEh", false, "FFFFFFFEh", ""},
      {0x2222, 5, "00000005h", false, "00000005h", ""},
  };
  Shown([&cases](TCommandTableViewForm& form) {
    const TMotionCmd* write = Service().FindMotionCmd(2, 1);
    int n = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.upid);
      SetFirst(form, "Case " + std::to_string(++n), write, {c.upid, c.value});
      EXPECT_EQ(Row(form, 0)[4], std::string("New value: ") + c.list);
      // 115 is the image the list gives a column with a problem; the other cases must show none.
      EXPECT_EQ(form.ListView->Item(0)->SubItemImage(3), c.problem ? 115 : -1);
      EXPECT_EQ(form.ParEdt[1]->Text(), c.edit);
      EXPECT_EQ(form.ParInfoLbl[1]->Caption(), c.info);
    }
  });
}

// Each typed text read into a row of entry 1, or refused with the box's text: the row then
// shows its old value again and keeps the focus.
TEST_F(CommandTableViewFormTest, ATypedValueIsReadInItsRowsModeAndTypeOrRefused) {
  // Negative IDs stand for the unknown command. With a refusal, read is the value that was there
  // before; without one, refusal is null and no message may appear.
  struct Case {
    int32_t master_id;
    int32_t sub_id;
    std::vector<int64_t> values;
    int row;
    const char* text;
    int64_t read;
    const char* refusal;
  };
  // The same digits are read by the type of their row: F678h is 63096, which as a signed 16-bit
  // value is -2440, and FFFFFFFFh is -1 in a signed row but 4294967295 in an unsigned one. With a
  // unit the number is scaled, so 1.5 mm becomes 1500, and a wrong unit is refused and not
  // converted.
  const Case cases[] = {
      {2, 1, {1234, 5}, 0, "F678h", -2440, nullptr},
      {2, 1, {1234, 5}, 0, " \t ", 1234, "Please enter a hexadecimal value."},
      {2, 1, {1234, 5}, 0, "10000h", 1234,
       "Value out of range. Allowed: 8000h .. 7FFFh (16 Bit Signed Integer)."},
      {-1, -1, {}, 0, "FFFFFFFFh", -1, nullptr},
      {-1, -1, {}, 0, "1FFFFFFFFh", -1, nullptr},
      {-1, -1, {}, 0, "100000000h", 0,
       "Value out of range. Allowed: 80000000h .. 7FFFFFFFh (32 Bit Signed Integer)."},
      {5, 3, {}, 0, "70000", 0,
       "Value out of range. Allowed: 0 .. 65535 (16 Bit Unsigned Integer, resolution 1)."},
      {5, 3, {}, 1, "FFFFFFFFh", 4294967295, nullptr},
      {1, 1, {}, 0, "1.5", 1500, nullptr},
      {1, 1, {}, 0, "1.5 mm", 1500, nullptr},
      {1, 1, {}, 0, "1.5 m", 10000, "Wrong physical unit. Expected mm, found m."},
      {2, 1, {7001, 0}, 1, "-2.5 mm", -2500, nullptr},
      {2, 1, {7006, 0}, 1, "2", 2, nullptr},
  };
  Shown([this, &cases](TCommandTableViewForm& form) {
    int n = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      const TMotionCmd* command = c.master_id < 0 ? Service().UnknownCommand()
                                                  : Service().FindMotionCmd(c.master_id, c.sub_id);
      // Each case sets entry 1 anew, so a value or a focus left by the case before does not count.
      SetFirst(form, "Case " + std::to_string(++n), command, c.values);
      if (c.refusal) run_.dialogs.ExpectMessage(c.refusal, mrOk);
      form.ParEdt[c.row]->SetText(c.text);
      // SetText only changes the text. The exit handler does the reading, so it is called here as
      // if the user had left the box.
      form.ParEdtExit(c.row);
      // An empty result means that each announced message was shown, so a refusal that failed to
      // appear is caught here, within its own case.
      EXPECT_EQ(run_.dialogs.Verify(), "");
      EXPECT_EQ(form.EditValues()[static_cast<size_t>(c.row)].Value, c.read);
      EXPECT_EQ(form.ParEdt[c.row]->Focused(), c.refusal != nullptr);
    }
  });
}

// Follows the link of entry 16 through the list, the edit panel and the check box, and then the
// copy hint in the status bar, which Escape takes away.
TEST_F(CommandTableViewFormTest, TheSequenceBoxProposesTheNextEntryAndALinkToNothingIsMarked) {
  Shown([](TCommandTableViewForm& form) {
    const TMotionCmd* write = Service().FindMotionCmd(2, 1);
    std::vector<TMotionCmdParValue> values;
    Service().ResetParameterValues(write, values);
    Service().SetEntry(16, "Last", 5, values, write);
    RunUntil([&form] { return Row(form, 15)[1] == "Last"; });
    // The link to the undefined entry 5 is kept and shown as it is, with a mark, and not removed.
    EXPECT_EQ(Row(form, 15)[11], "5 (Not existing)");
    EXPECT_EQ(form.ListView->Item(15)->SubItemImage(10), 115);

    form.ListView->UserSelect({15}, 15);
    EXPECT_EQ(form.NextSeqCmdNameLbl->Caption(), "Entry doesn't exist yet!");
    form.AutoExeSeqCmdChkBox->UserClick();
    EXPECT_EQ(form.EditNextSeqCmdID(), -1);
    EXPECT_FALSE(form.NextSeqCmdIDEdt->Visible());
    // Checking the box again does not bring back the old 5 but proposes the following entry: 16 +
    // 1 is past the end, so it is 1.
    form.AutoExeSeqCmdChkBox->UserClick();
    EXPECT_EQ(form.EditNextSeqCmdID(), 1);  // past the last entry: the first
    EXPECT_EQ(form.NextSeqCmdNameLbl->Caption(), "( => Write)");

    form.ListView->UserSelect({2}, 2);  // Stop takes no sequenced entry
    EXPECT_FALSE(form.AutoExeSeqCmdChkBox->Enabled());
    EXPECT_FALSE(form.AutoExeSeqCmdChkBox->Checked());

    form.ListView->UserSelect({0}, 0);
    form.CopySelection->Execute();
    // The hint is written when the loop runs, not by Execute itself.
    RunUntil([&form] { return !form.StatusBar->PanelText(2).empty(); });
    EXPECT_EQ(form.StatusBar->PanelText(2),
              "1 entry ready for copy/paste. Please select paste position.");
    // Escape gives up the copied selection, and the hint disappears with it.
    char escape = '\x1B';
    form.ListViewKeyPress(escape);
    RunUntil([&form] { return form.StatusBar->PanelText(2).empty(); });
  });
}

// The second value has its meaning from the UPID in the first, so a new UPID sets it to 0, whether
// typed or chosen in the browser. Leaving the browser by its other button changes neither.
TEST_F(CommandTableViewFormTest, ANewUPIDZeroesTheValueItScalesAndTheBrowserChoosesOne) {
  Shown([this](TCommandTableViewForm& form) {
    SetFirst(form, "Scaled", Service().FindMotionCmd(2, 1), {7001, 1500});
    ASSERT_TRUE(form.UPIDBrowserBtn->Visible());
    form.ParEdt[0]->SetText("04D2h");
    form.ParEdtExit(0);
    EXPECT_EQ(form.EditValues()[1].Value, 0);
    EXPECT_EQ(form.ParInfoLbl[0]->Caption(), "=> Parameter ...\\Info\\Position");

    // A value other than 0 is put in first, so that the 0 after the browser shows a real reset.
    form.ParEdt[1]->SetText("7");
    form.ParEdtExit(1);
    run_.dialogs.ExpectModal("UPIDBrowserForm", [](TForm& shown) {
      auto& browser = dynamic_cast<TUPIDBrowserForm&>(shown);
      EXPECT_EQ(browser.UPIDEdt->Text(), "04D2h");
      browser.UPIDEdt->UserFocus();
      // 1B5Eh is 7006, the radio word whose choices the second row must offer afterwards.
      browser.UPIDEdt->UserEditText("1B5Eh");
      // The return key makes the browser take over the typed UPID before OK closes it.
      EXPECT_TRUE(browser.UPIDEdt->UserKeyDown(VK_RETURN, 0));
      browser.OkBtn->Click();
    });
    form.UPIDBrowserBtn->Click();
    EXPECT_EQ(run_.dialogs.Verify(), "");
    EXPECT_EQ(form.EditValues()[0].Value, 7006);
    EXPECT_EQ(form.EditValues()[1].Value, 0);
    EXPECT_EQ(form.ParInfoLbl[0]->Caption(), "=> Parameter ...\\Command targets\\Mode");
    EXPECT_EQ(form.ParInfoLbl[1]->Caption(), "=Off (00000000h=Off, 00000001h=Speed, etc.)");
    EXPECT_TRUE(form.ParEdt[0]->Focused());

    // Again a value that a reset would wipe out: the 1 must survive the browser being left without
    // a choice.
    form.ParEdt[1]->SetText("1");
    form.ParEdtExit(1);
    run_.dialogs.ExpectModal("UPIDBrowserForm", [](TForm& shown) {
      dynamic_cast<TUPIDBrowserForm&>(shown).Button2->Click();
    });
    form.UPIDBrowserBtn->Click();
    EXPECT_EQ(form.EditValues()[0].Value, 7006);
    EXPECT_EQ(form.EditValues()[1].Value, 1);
  });
}

// The inspector follows the focus: the command box and the parameter rows show the command's
// properties, while the name box and the list show those of the service.
TEST_F(CommandTableViewFormTest, TheInspectorShowsTheCommandOrTheServiceOfTheControlEntered) {
  Shown([](TCommandTableViewForm& form) {
    form.ListView->UserSelect({0}, 0);
    const TMotionCmd* write = Service().FindMotionCmd(2, 1);
    form.CommandTypeCbo->UserFocus();
    EXPECT_TRUE(PropertyInspector->IsShowing(&write->Properties()));
    form.CommandNameEdt->UserFocus();
    EXPECT_TRUE(PropertyInspector->IsShowing(&Service().Properties()));
    form.ParEdt[0]->UserFocus();
    EXPECT_TRUE(PropertyInspector->IsShowing(&write->Properties()));
    form.ListView->UserFocus();
    EXPECT_TRUE(PropertyInspector->IsShowing(&Service().Properties()));

    // Hiding the inspector first proves that the help icon opens it again and does not merely
    // change what it shows. The icon also moves the focus to the command box.
    PropertyInspector->Hide();
    form.CmdHelpIco->UserClick();
    EXPECT_TRUE(form.CommandTypeCbo->Focused());
    EXPECT_TRUE(PropertyInspector->Visible());
    EXPECT_TRUE(PropertyInspector->IsShowing(&write->Properties()));
  });
}

// What is typed stays in the edit panel until Apply hands it to the service, so the service is
// asked only after ApplyBtnClick.
TEST_F(CommandTableViewFormTest, TheSelectedEntryIsEditedAndAppliedThroughTheService) {
  Shown([](TCommandTableViewForm& form) {
    form.ListView->UserSelect({0}, 0);
    EXPECT_EQ(form.EntryNumber(), 1);
    EXPECT_TRUE(form.CommandNameEdt->Visible());
    EXPECT_EQ(form.CommandNameEdt->Text(), "Write");
    EXPECT_EQ(form.CommandTypeCbo->Text(), "Write Parameter");
    EXPECT_EQ(form.ParLbl[0]->Caption(), "UPID:");
    EXPECT_EQ(form.ParEdt[0]->Text(), "04D2h");
    EXPECT_EQ(form.ParInfoLbl[0]->Caption(), "=> Parameter ...\\Info\\Position");
    EXPECT_TRUE(form.AutoExeSeqCmdChkBox->Checked());
    EXPECT_EQ(form.NextSeqCmdNameLbl->Caption(), "( => Custom Move)");
    EXPECT_EQ(form.StatusBar->PanelText(1), "1/255");

    form.CommandNameEdt->UserEditText("Renamed");
    // The handler is called directly because typing alone does not leave the box.
    form.CommandNameEdtExit();
    form.ParEdt[1]->SetText("255");  // in the decimal mode of the position it writes
    form.ParEdtExit(1);
    form.ApplyBtnClick();
    EXPECT_EQ(Service().GetEntry(1).Name, "Renamed");
    EXPECT_EQ(Service().GetEntry(1).ParValues[1].Value, 0xFF);
    EXPECT_TRUE(Service().Modified());
    // Updating the action also refreshes the warning panel, so the panel is looked at only after
    // this call.
    form.Download->Update();
    EXPECT_TRUE(form.WarnPanel->Visible());
    EXPECT_EQ(form.ChangeWarnBtn->Caption(), "Command Table modified. Please download to controller.");

    // Row 3 is the undefined entry 4. There is nothing to edit, so the panel is hidden and
    // creating an entry is offered instead.
    form.ListView->UserSelect({3}, 3);
    EXPECT_FALSE(form.CommandNameEdt->Visible());
    form.CreateEntry->Update();
    EXPECT_TRUE(form.CreateEntry->Enabled());
  });
}

TEST_F(CommandTableViewFormTest, CopiedRowsShowInTheStatusBarAndPasteAtTheSelectedRow) {
  Shown([](TCommandTableViewForm& form) {
    form.ListView->UserSelect({0, 1}, 0);
    EXPECT_EQ(form.StatusBar->PanelText(1), "2 selected");
    // The edit panel serves one entry, so it disappears while two rows are selected.
    EXPECT_FALSE(form.CommandNameEdt->Visible());
    form.CopySelection->Execute();
    RunUntil([&form] { return !form.StatusBar->PanelText(2).empty(); });
    EXPECT_EQ(form.StatusBar->PanelText(2),
              "2 entries ready for copy/paste. Please select beginning of paste range.");
    // Rows count from 0 and entries from 1, so row 9 pastes at entry 10.
    form.ListView->UserSelect({9}, 9);
    form.PasteSelection->Update();
    ASSERT_TRUE(form.PasteSelection->Enabled());
    form.PasteSelection->Execute();
    RunUntil([&form] { return form.StatusBar->PanelText(2).empty(); });
    EXPECT_EQ(Service().GetEntry(10).Name, "Write");
    // The block moved by 9, from 1 to 10, and the link from its first entry to its second moved
    // with it, from 2 to 11.
    EXPECT_EQ(Service().GetEntry(10).NextSeqCmdID, 11);
    EXPECT_TRUE(Service().GetEntry(11).HasUnknownCommand());
  });
}

TEST_F(CommandTableViewFormTest, TransfersAskFirstAndCancelSendsNothing) {
  Shown([this](TCommandTableViewForm& form) {
    run_.dialogs.ExpectMessage("The firmware is running.", mrCancel);
    form.Download->Update();
    // Counted after the login, so that only a download started by the action could change the
    // number.
    const int downloads = CountRequests("94 08");
    form.Download->Execute();
    // Cancel has to leave the service idle at once: no transfer was even prepared.
    EXPECT_TRUE(Service().IsIdle());
    EXPECT_EQ(CountRequests("94 08"), downloads);
    run_.dialogs.ExpectMessage("Upload the command table", mrYes);
    form.Upload->Execute();
    RunUntil([] { return Service().IsIdle(); });
    // Without Ctrl held the transfer runs as usual, not in the debugger.
    EXPECT_FALSE(Service().DebugMode);
  });
}

// The counterpart to Cancel: after Yes the table goes to the drive, whose image must then hold the
// entry set up by Shown.
TEST_F(CommandTableViewFormTest, YesToTheRunningFirmwaresWarningDownloadsTheTable) {
  Shown([this](TCommandTableViewForm& form) {
    EXPECT_TRUE(Service().Modified());
    run_.dialogs.ExpectMessage("The firmware is running.", mrYes);
    form.Download->Update();
    ASSERT_TRUE(form.Download->Enabled());
    form.Download->Execute();
    Transferred();
    EXPECT_EQ(run_.dialogs.Verify(), "");
    EXPECT_FALSE(Service().Modified());
    // 02 00 is the following entry 2, and 10 02 holds master ID 2 and sub ID 1, low byte first.
    EXPECT_EQ(table_.Entry(1).substr(0, 6), std::string("\x01\xA7\x02\x00\x10\x02", 6));
    EXPECT_EQ(table_.Entry(1).substr(38, 16), std::string("Write") + std::string(11, '\0'));
    // The panel does not follow the service by itself here; the update recomputes it and hides it,
    // as the table is no longer modified.
    form.Download->Update();
    EXPECT_FALSE(form.WarnPanel->Visible());
  });
}

// Offline the table is the configuration file's: nothing goes to or comes from the drive, and
// Delete All asks only whether to delete.
TEST_F(CommandTableViewFormTest, AnOfflineDeviceShowsTheFilesTableAndDeletesItWithoutDownload) {
  // All the dialogs of the start are announced before the login, which shows them while it runs.
  ExpectOfflineDialog(ProgramPath(DataFile("cmdtab.tvk")), "USER", "");
  ExpectLoginWindow();
  run_.dialogs.ExpectModal("ModCheckForm", [](TForm& form) {
    dynamic_cast<TModCheckForm&>(form).Button1->Click();
  });
  run_.dialogs.ExpectMessage("Unknown Entry Version ID!", mrOk);
  run_.dialogs.ExpectMessage("The configuration was imported", mrOk);
  // The checks are stored as the callback of the login, so they have to be set before the call at
  // the end starts it.
  after_login_ = [this](TTreeAppForm& window) {
    Settle(window);
    ASSERT_EQ(Service().GetServiceStatus(), ssStarted);
    EXPECT_FALSE(Service().DeviceOnline());
    // No drive tells the size of its table, so the window lists the full 255 entries.
    EXPECT_EQ(Service().GetEntryCount(), 255);
    TCommandTableViewForm& form = Opened(window, "Project:\\\\Drive offline\\Command Table");
    EXPECT_EQ(Row(form, 0)[1], "Jump");
    EXPECT_EQ(Row(form, 2)[2], "Unknown Command: 123xh");
    // Both transfers need the drive and stay disabled; the warning to download is left out for the
    // same reason.
    for (TAction* transfer : {form.Upload, form.Download}) {
      transfer->Update();
      EXPECT_FALSE(transfer->Enabled());
    }
    form.Download->Update();
    EXPECT_FALSE(form.WarnPanel->Visible());
    // A single question is announced. A second one about the controller's table, as online, would
    // be unexpected here.
    run_.dialogs.ExpectMessage("Delete all entries of the command table?", mrYes);
    form.DeleteTable->Update();
    ASSERT_TRUE(form.DeleteTable->Enabled());
    form.DeleteTable->Execute();
    EXPECT_EQ(run_.dialogs.Verify(), "");
    EXPECT_FALSE(Service().HasEntries());
    EXPECT_TRUE(Service().IsIdle());
    EXPECT_EQ(CountRequests("94 08"), 0);
  };
  // The base class is named because the Login of CommandTableFixture hides this one, and that
  // Login expects an online drive's start-up upload.
  EXPECT_EQ(DriveOperationFixture::Login(1, {"-NoAuto", "-INIFile:DriveOffline.ini"}).devices,
            std::vector<std::string>{"Drive offline"});
}

// Holding Ctrl while the action starts turns on the service's debug mode, and the upload then
// halts in the debugger until it is told to run.
TEST_F(CommandTableViewFormTest, CtrlHeldRunsTheTransferScriptInTheDebugger) {
  Shown([this](TCommandTableViewForm& form) {
    auto& desktop = dynamic_cast<TRecordingDesktop&>(RequireApplication().Desktop());
    run_.dialogs.ExpectMessage("Upload the command table", mrYes);
    desktop.SetHeldKeys(ssCtrl);
    form.Upload->Execute();
    // The keys are read during Execute, so they can be released right after it and do not affect
    // the later clicks.
    desktop.SetHeldKeys(0);
    EXPECT_TRUE(Service().DebugMode);
    TScriptTaskInterface* task = nullptr;
    RunUntil([&task] {
      for (int32_t i = 0; i < ScriptTaskManager->GetCount(); ++i) {
        // Only the transfer's task is given a debugger, so having one is what identifies it. The
        // debugger appears while the loop runs, hence the repeated search.
        if (ScriptTaskManager->GetTask(i)->GetDebugger()) task = ScriptTaskManager->GetTask(i);
      }
      return task != nullptr;
    });
    auto& debugger = dynamic_cast<TScriptDebugger&>(*task->GetDebugger());
    // Run may be pressed only once the script has halted; until then the service is not idle,
    // which the next check confirms.
    RunUntil([&] { return debugger.Model().Change() == mcHalted; });
    EXPECT_FALSE(Service().IsIdle());
    debugger.View()->RunAction->Execute();
    RunUntil([] { return Service().IsIdle(); });
    // Shown had renamed entry 1 to "Write", so "Go Home" proves that the upload really ran to its
    // end.
    EXPECT_EQ(Service().GetEntry(1).Name, "Go Home");
    debugger.View()->Close();
  });
}

// Imports while the window is open and checks that the list follows the service without being
// opened again.
TEST_F(CommandTableViewFormTest, AnImportedEntryWithUnknownIDsShowsThemInTheList) {
  Shown([this](TCommandTableViewForm& form) {
    TDataItem item = StoredItem();
    run_.dialogs.ExpectMessage("Unknown Entry Version ID!", mrOk);
    RunStep(dsBegin, nullptr);
    RunStep(dsImport, &item);
    RunStep(dsEnd, nullptr);
    // Entry 3 was the drive's Stop command before, so the changed command text tells that the list
    // has been refreshed.
    RunUntil([&form] { return Row(form, 2)[2] != "Stop"; });
    EXPECT_EQ(Row(form, 2)[2], "Unknown Command: 123xh");
    // The stored bytes 34 12 78 56 form one word, low byte first, and so read 56781234h.
    EXPECT_EQ(Row(form, 2)[3], "Par Byte 3..0: 56781234h");
  });
}

// The printer records what is drawn, so the layout is checked by the positions of the texts and
// not by an image.
TEST_F(CommandTableViewFormTest, ThePrintoutHasARowPerDefinedEntryAndALinePerParameter) {
  Shown([this](TCommandTableViewForm& form) {
    run_.dialogs.ExpectPrintDialog(true);
    form.PrintCommandTable();
    auto& printer = dynamic_cast<TRecordingPrinter&>(RequireApplication().Printer());
    ASSERT_EQ(printer.JobsEnded(), 1);
    // The texts of all pages are put into one list in drawing order, and find returns the first
    // that matches in full.
    std::vector<TRecordingCanvas::TRecord> texts;
    for (const auto& page : printer.Pages()) {
      for (const auto& record : page) {
        if (record.Kind == TRecordingCanvas::rkText) texts.push_back(record);
      }
    }
    const auto find = [&texts](const std::string& text) {
      const auto found = std::find_if(texts.begin(), texts.end(),
                                      [&](const auto& record) { return record.Text == text; });
      EXPECT_NE(found, texts.end()) << text;
      // A missing text has already been reported as a failure above; the empty rectangle only lets
      // the remaining checks run.
      return found == texts.end() ? TRect{} : found->Rect;
    };
    const auto count = [&texts](const std::string& text) {
      return std::count_if(texts.begin(), texts.end(),
                           [&](const auto& record) { return record.Text == text; });
    };
    const TRect id = find("ID");
    EXPECT_LT(find(Service().Device().Caption() + " - Command Table").Top, id.Top);
    // The columns of 800, 3000 and 10000 units.
    const int name = find("Name").Left, command = find("Command").Left;
    const int sequenced = find("Sequenced Entry").Left;
    // Only the proportions are compared, as the scale depends on the page: 3000 to 800 gives 3.75
    // and 10000 to 800 gives 12.5. The tolerances allow for rounding to whole units.
    EXPECT_NEAR(static_cast<double>(command - name) / (name - id.Left), 3000.0 / 800, 0.05);
    EXPECT_NEAR(static_cast<double>(sequenced - command) / (name - id.Left), 10000.0 / 800, 0.1);
    // Entries 1 to 3, each parameter on a line of its own below the command.
    EXPECT_EQ(count("4"), 0);
    EXPECT_EQ(find("Write").Top, find("1").Top);
    EXPECT_GT(find("  UPID: 04D2h (Position)").Top, find("Write Parameter").Top);
    EXPECT_GT(find("  Value:  5").Top, find("  UPID: 04D2h (Position)").Top);
    // Each line has to lie below the one before, so above moves down with every word found.
    int above = find("Custom").Top;
    for (int word = 0; word < 8; ++word) {
      // Word 0 covers bytes 3..0 and holds 1234h, and word 7 covers bytes 31..28; the words
      // without a value are printed too, as zeros.
      const std::string line = Format("  Par Byte %d..%d: %08Xh", word * 4 + 3, word * 4,
                                      word == 0 ? 0x1234 : 0);
      EXPECT_GT(find(line).Top, above) << line;
      above = find(line).Top;
    }
    // The next entry starts below the last parameter line of the one before, so rows of different
    // height do not overlap.
    EXPECT_GT(find("3").Top, above);
  });
}

}  // namespace
}  // namespace tav
