// The command table window on the simulated drive's table: the list, the edit panel of the
// selected entry, Apply, the selection's copy and paste, the transfer questions and the warning of
// a table not downloaded.
#include "drive/forms/command_table_view_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "device/views/application_view.h"
#include "drive/command_table/command_table_service.h"
#include "runtime/msg_dlg_types.h"
#include "runtime/text/format.h"
#include "script/tasks/script_task_interface.h"
#include "script/tasks/script_task_manager.h"
#include "scripting/debugger/script_debugger.h"
#include "tests/drive/command_table_fixture.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/printing/recording_printer.h"
#include "ui/recording_canvas.h"

namespace tav {
namespace {

class CommandTableViewFormTest : public testing::Test, public test::CommandTableFixture {
 protected:
  // The window of the table once the start-up upload has shown the drive's table.
  void Shown(const std::function<void(TCommandTableViewForm&)>& check) {
    Login([&](TTreeAppForm& window) {
      // Entry 1 writes 5 to the drive's position parameter and runs entry 2.
      const TMotionCmd* write = Service().FindMotionCmd(2, 1);
      std::vector<TMotionCmdParValue> values;
      Service().ResetParameterValues(write, values);
      values[0].Value = 1234;
      values[1].Value = 5;
      Service().SetEntry(1, "Write", 2, values, write);
      window.SelectPath(DevicePath() + "\\Command Table");
      TCommandTableViewForm* form = nullptr;
      RunUntil([&] {
        TApplicationView* view = window.CurrentView();
        form = view ? dynamic_cast<TCommandTableViewForm*>(view->Panel()->Owner()) : nullptr;
        return form != nullptr;
      });
      check(*form);
    });
  }

  static TCommandTableService& Service() { return Table(); }

  static std::vector<std::string> Row(const TCommandTableViewForm& form, int index) {
    const TListItem& row = *form.ListView->Item(index);
    std::vector<std::string> texts{row.Caption()};
    for (int i = 0; i < row.SubItemCount(); ++i) texts.push_back(row.SubItem(i));
    return texts;
  }
};

TEST_F(CommandTableViewFormTest, ListsEveryEntryWithItsCommandParametersAndSequence) {
  Shown([](TCommandTableViewForm& form) {
    ASSERT_EQ(form.ListView->Count(), 16);
    EXPECT_EQ(Row(form, 0),
              (std::vector<std::string>{"1", "Write", "Write Parameter", "UPID: 04D2h (Position)",
                                        "New value:  5", "", "", "", "", "", "", "2 (Custom Move)"}));
    EXPECT_EQ(form.ListView->Item(0)->SubItemImage(2), -1);
    EXPECT_EQ(Row(form, 1)[2], "Unknown Command: 123xh");
    EXPECT_EQ(Row(form, 1)[3], "Par Byte 3..0: 00001234h");
    EXPECT_EQ(Row(form, 2)[1], "Stop At The End ");
    EXPECT_EQ(Row(form, 3)[0], "4");
    EXPECT_EQ(Row(form, 3)[1], "");
    EXPECT_EQ(form.StatusBar->PanelText(0), "Command Table");
  });
}

TEST_F(CommandTableViewFormTest, TheSelectedEntryIsEditedAndAppliedThroughTheService) {
  Shown([](TCommandTableViewForm& form) {
    form.ListView->UserSelect({0}, 0);
    EXPECT_EQ(form.EntryNumber(), 1);
    EXPECT_TRUE(form.CommandNameEdt->Visible());
    EXPECT_EQ(form.CommandNameEdt->Text(), "Write");
    EXPECT_EQ(form.CommandTypeCbo->Text(), "Write Parameter");
    EXPECT_EQ(form.ParLbl[0]->Caption(), "UPID:");
    EXPECT_EQ(form.ParEdt[0]->Text(), "04D2h");
    EXPECT_EQ(form.ParInfoLbl[0]->Caption(), "=> Position");
    EXPECT_TRUE(form.AutoExeSeqCmdChkBox->Checked());
    EXPECT_EQ(form.NextSeqCmdNameLbl->Caption(), "( => Custom Move)");
    EXPECT_EQ(form.StatusBar->PanelText(1), "1/255");

    form.CommandNameEdt->UserEditText("Renamed");
    form.CommandNameEdtExit();
    form.ParEdt[1]->SetText("FFh");
    form.ParEdtExit(1);
    form.ApplyBtnClick();
    EXPECT_EQ(Service().GetEntry(1).Name, "Renamed");
    EXPECT_EQ(Service().GetEntry(1).ParValues[1].Value, 0xFF);
    EXPECT_TRUE(Service().Modified());
    form.Download->Update();
    EXPECT_TRUE(form.WarnPanel->Visible());
    EXPECT_EQ(form.ChangeWarnBtn->Caption(), "Command Table modified. Please download to controller.");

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
    EXPECT_FALSE(form.CommandNameEdt->Visible());
    form.CopySelection->Execute();
    RunUntil([&form] { return !form.StatusBar->PanelText(2).empty(); });
    EXPECT_EQ(form.StatusBar->PanelText(2),
              "2 entries ready for copy/paste. Please select beginning of paste range.");
    form.ListView->UserSelect({9}, 9);
    form.PasteSelection->Update();
    ASSERT_TRUE(form.PasteSelection->Enabled());
    form.PasteSelection->Execute();
    RunUntil([&form] { return form.StatusBar->PanelText(2).empty(); });
    EXPECT_EQ(Service().GetEntry(10).Name, "Write");
    EXPECT_EQ(Service().GetEntry(10).NextSeqCmdID, 11);
    EXPECT_TRUE(Service().GetEntry(11).HasUnknownCommand());
  });
}

TEST_F(CommandTableViewFormTest, TransfersAskFirstAndCancelSendsNothing) {
  Shown([this](TCommandTableViewForm& form) {
    run_.dialogs.ExpectMessage("The firmware is running.", mrCancel);
    form.Download->Update();
    const int downloads = CountRequests("94 08");
    form.Download->Execute();
    EXPECT_TRUE(Service().IsIdle());
    EXPECT_EQ(CountRequests("94 08"), downloads);
    run_.dialogs.ExpectMessage("Upload the command table", mrYes);
    form.Upload->Execute();
    RunUntil([] { return Service().IsIdle(); });
    EXPECT_FALSE(Service().DebugMode);
  });
}

TEST_F(CommandTableViewFormTest, CtrlHeldRunsTheTransferScriptInTheDebugger) {
  Shown([this](TCommandTableViewForm& form) {
    auto& desktop = dynamic_cast<TRecordingDesktop&>(RequireApplication().Desktop());
    run_.dialogs.ExpectMessage("Upload the command table", mrYes);
    desktop.SetHeldKeys(ssCtrl);
    form.Upload->Execute();
    desktop.SetHeldKeys(0);
    EXPECT_TRUE(Service().DebugMode);
    TScriptTaskInterface* task = nullptr;
    RunUntil([&task] {
      for (int32_t i = 0; i < ScriptTaskManager->GetCount(); ++i) {
        if (ScriptTaskManager->GetTask(i)->GetDebugger()) task = ScriptTaskManager->GetTask(i);
      }
      return task != nullptr;
    });
    auto& debugger = dynamic_cast<TScriptDebugger&>(*task->GetDebugger());
    RunUntil([&] { return debugger.Model().Change() == mcHalted; });
    EXPECT_FALSE(Service().IsIdle());
    debugger.View()->RunAction->Execute();
    RunUntil([] { return Service().IsIdle(); });
    EXPECT_EQ(Service().GetEntry(1).Name, "Go Home");
    debugger.View()->Close();
  });
}

TEST_F(CommandTableViewFormTest, AnImportedEntryWithUnknownIDsShowsThemInTheList) {
  Shown([this](TCommandTableViewForm& form) {
    TDataItem item = StoredItem();
    run_.dialogs.ExpectMessage("Unknown Entry Version ID!", mrOk);
    RunStep(dsBegin, nullptr);
    RunStep(dsImport, &item);
    RunStep(dsEnd, nullptr);
    RunUntil([&form] { return Row(form, 2)[2] != "Stop"; });
    EXPECT_EQ(Row(form, 2)[2], "Unknown Command: 123xh");
    EXPECT_EQ(Row(form, 2)[3], "Par Byte 3..0: 56781234h");
  });
}

TEST_F(CommandTableViewFormTest, ThePrintoutHasARowPerDefinedEntryAndALinePerParameter) {
  Shown([this](TCommandTableViewForm& form) {
    run_.dialogs.ExpectPrintDialog(true);
    form.PrintCommandTable();
    auto& printer = dynamic_cast<TRecordingPrinter&>(RequireApplication().Printer());
    ASSERT_EQ(printer.JobsEnded(), 1);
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
    EXPECT_NEAR(static_cast<double>(command - name) / (name - id.Left), 3000.0 / 800, 0.05);
    EXPECT_NEAR(static_cast<double>(sequenced - command) / (name - id.Left), 10000.0 / 800, 0.1);
    // Entries 1 to 3, each parameter on a line of its own below the command.
    EXPECT_EQ(count("4"), 0);
    EXPECT_EQ(find("Write").Top, find("1").Top);
    EXPECT_GT(find("  UPID: 04D2h (Position)").Top, find("Write Parameter").Top);
    EXPECT_GT(find("  Value:  5").Top, find("  UPID: 04D2h (Position)").Top);
    int above = find("Custom").Top;
    for (int word = 0; word < 8; ++word) {
      const std::string line = Format("  Par Byte %d..%d: %08Xh", word * 4 + 3, word * 4,
                                      word == 0 ? 0x1234 : 0);
      EXPECT_GT(find(line).Top, above) << line;
      above = find(line).Top;
    }
    EXPECT_GT(find("3").Top, above);
  });
}

}  // namespace
}  // namespace tav
