/*
 * Drives the watch window through its actions and key handlers and checks the list, the value
 * editor and the requests that reach the simulated drive. A test goes online as some user, opens a
 * section's view, acts on the form and then calls Settle or Pump, because transfers and list
 * updates are carried out by later turns and not by the call itself. The form, the variables, the
 * drive's memory, the clock and the expected dialogs are shared through the fixture. Expected
 * dialogs are announced before the step that raises them.
 */
#include "data/views/var_app_view_form.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/display/display_modes.h"
#include "data/variables/dir_item.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_client.h"
#include "data/views/var_copy.h"
#include "runtime/tasks/kx_task.h"
#include "tests/data/views/var_view_fixture.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_folder.h"
#include "ui/keys.h"

namespace tav {
namespace {

// The helpers find rows by name, since the order and number of rows depend on the user and the
// section. They work on the form's list directly, so what they return is what the window shows.
class VarAppViewFormTest : public test::VarViewFixture {
 protected:
  // Opens the view only; the device must be online before, as the section is looked up by name.
  TVarAppViewForm& Watch(const std::string& section) {
    return Show<TVarAppViewForm>(*variables_.SectionViews(), SectionNamed(section).ModelItem());
  }
  // The user given here decides which variables of the section are listed and how the access
  // column reads.
  TVarAppViewForm& WatchMotion(const std::string& user) {
    Online(user);
    TVarAppViewForm& form = Watch("Motion");
    Settle();
    return form;
  }
  // Index 0 of the result is the caption and index n is SubItem(n - 1), so the indices match the
  // list's columns: 1 is the value, 3 the UPID, 4 the type and 7 the access.
  static std::vector<std::string> Row(const TVarAppViewForm& form, const std::string& name) {
    for (int i = 0; i < form.ListView->Count(); ++i) {
      const TListItem& item = *form.ListView->Item(i);
      if (item.Caption() != name) continue;
      std::vector<std::string> row{item.Caption()};
      for (int s = 0; s < item.SubItemCount(); ++s) row.push_back(item.SubItem(s));
      return row;
    }
    // Empty means that no row has that name, which the tests use to check that a variable is
    // hidden. Indexing such a result would be out of bounds, so callers do it only for names they
    // expect to be listed.
    return {};
  }
  static std::vector<std::string> Names(const TVarAppViewForm& form) {
    std::vector<std::string> names;
    for (int i = 0; i < form.ListView->Count(); ++i) {
      names.push_back(form.ListView->Item(i)->Caption());
    }
    return names;
  }
  // With no match the selection stays as it was; with duplicate names the last one wins.
  static void Select(TVarAppViewForm& form, const std::string& name) {
    for (int i = 0; i < form.ListView->Count(); ++i) {
      TListItem* item = form.ListView->Item(i);
      if (item->Caption() == name) form.ListView->SetSelected(item);
    }
  }
  static void Key(TVarAppViewForm& form, uint16_t key, TShiftState shift = 0) {
    form.ListViewKeyDown(key, shift);
  }
  // The reads of the variable "Target" (UPID 0x1234) the drive got.
  int ReadsOfTarget() const {
    // The last two bytes are the UPID with its low byte first: 34 12 for 0x1234. Only requests
    // equal to these four bytes count, so reads of other variables do not.
    const std::string read("\x88\x01\x34\x12", 4);
    int reads = 0;
    for (const std::string& request : line_.drive.Requests()) reads += request == read ? 1 : 0;
    return reads;
  }
  void ReadAll(TVarAppViewForm& form) {
    form.AcReadAllExecute();
    Settle();
  }
};

TEST_F(VarAppViewFormTest, ColumnsFollowTheUserAndTheDisplayMode) {
  // The UPID column follows the mode, 1234h being 4660, and the developer also sees the following
  // number in brackets, 1235h or 4661.
  const struct {
    const char* user;
    const char* mode;
    const char* upid;
    bool sees_trace;
  } cases[] = {
      {"DEVELOPER", "HEX", "1234h (1235h)", true},
      {"DEVELOPER", "DEC", "4660 (4661)", true},
      {"SERVICE", "HEX", "1234h", false},
      {"SERVICE", "DEC", "4660", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.user) + " " + c.mode);
    // Set before the form is opened, so that its rows are built in this mode.
    DisplayModes.UPIDDispMode = c.mode;
    TVarAppViewForm& form = WatchMotion(c.user);
    form.ActShowDetailsExecute();
    EXPECT_EQ(Row(form, "Target"),
              (std::vector<std::string>{"Target", "---", "---", c.upid, "UInt16", "1 ", "0 ",
                                        "RW"}));
    EXPECT_EQ(!Row(form, "Trace level").empty(), c.sees_trace);
    EXPECT_EQ(Row(form, "Service limit")[7], "RW");
    // Each case goes online anew with its own user. The view is deactivated and the pointer to it
    // dropped before the device it shows is destroyed.
    view_->Deactivate();
    view_ = nullptr;
    manager_.DestroyDevice(*device_);
  }
}

TEST_F(VarAppViewFormTest, ReadAllShowsValuesWithTheLinkedUnit) {
  TVarAppViewForm& form = WatchMotion("USER");
  EXPECT_EQ(Names(form), (std::vector<std::string>{"Target", "Enable", "Label", "Position",
                                                   "Service limit"}));
  // The same variable reads RW for the service and developer users in the test above.
  EXPECT_EQ(Row(form, "Service limit")[7], "R");
  ReadAll(form);
  EXPECT_EQ(Row(form, "Target")[1], "42");
  // The raw value stays in front; the linked unit adds 4660 * 0.001 = 4.66 mm.
  EXPECT_EQ(Row(form, "Position")[1], "4660 (= 4.66 mm)");
  EXPECT_EQ(Row(form, "Label")[1], "Axis 1");
}

TEST_F(VarAppViewFormTest, ReadsEditsAndWritesTheSelectedVariable) {
  TVarAppViewForm& form = WatchMotion("USER");
  Select(form, "Target");
  Key(form, 'R', ssCtrl);
  Settle();
  EXPECT_EQ(Row(form, "Target")[1], "42");
  ASSERT_TRUE(form.ValueEditor->Visible());
  EXPECT_EQ(form.ValueEditor->Text(), "42");

  // The handler takes the character by reference and sets it to 0 once it has used it. The digit
  // replaces the editor's whole text, so 42 becomes 7 and not 427.
  char seven = '7';
  form.ListViewKeyPress(seven);
  EXPECT_EQ(seven, 0);
  EXPECT_EQ(form.ValueEditor->Text(), "7");
  uint16_t enter = VK_RETURN;
  form.ValueEditorKeyDown(enter, 0);
  // Enter changes only the variable in the window; the drive gets the value with the Ctrl+W below.
  EXPECT_EQ(form.SelectedVariable()->GetValueText(), "7");
  Key(form, 'W', ssCtrl);
  Settle();
  // The length is given because the second byte is 0, where a plain literal would end. The UInt16
  // 7 is stored low byte first, as 07 00.
  EXPECT_EQ(line_.drive.Memory().Parameter(0x1234), std::string("\x07\x00", 2));

  // A value out of range keeps the editor's text; Escape brings the value back.
  form.ValueEditor->SetText("70000");
  dialogs_.ExpectMessage("Value is too big!", mrOk);
  enter = VK_RETURN;
  form.ValueEditorKeyDown(enter, 0);
  EXPECT_EQ(form.ValueEditor->Text(), "70000");
  uint16_t escape = VK_ESCAPE;
  form.ValueEditorKeyDown(escape, 0);
  EXPECT_EQ(form.ValueEditor->Text(), "7");
}

TEST_F(VarAppViewFormTest, AReadOnlyRowHasNoEditorAndValueKeysDoNothing) {
  TVarAppViewForm& form = WatchMotion("USER");
  Select(form, "Service limit");
  EXPECT_FALSE(form.ValueEditor->Visible());
  char seven = '7';
  form.ListViewKeyPress(seven);
  // The key comes back unchanged, so it was not used up, unlike on a writable row.
  EXPECT_EQ(seven, '7');
  EXPECT_FALSE(form.ValueEditor->Visible());
}

TEST_F(VarAppViewFormTest, ReadingCyclicallyGoesOneVariablePerTurnInListOrder) {
  TVarAppViewForm& form = WatchMotion("USER");
  EXPECT_EQ(form.CycReadBtn->Hint(), "Read All Variables Cyclically");  // not its action's
  form.AcReadAllCyc->SetChecked(true);
  EXPECT_EQ(form.CycReadBtn->Hint(), "Read All Variables Cyclically");
  // Target is the first row and Service limit the last. The last still shows dashes when the first
  // has its value, so a pass is spread over turns instead of filling all rows at once.
  ASSERT_TRUE(Pump([&form] { return Row(form, "Target")[1] != "---"; }));
  EXPECT_EQ(Row(form, "Service limit")[1], "---");
  ASSERT_TRUE(Pump([&form] { return Row(form, "Service limit")[1] != "---"; }));

  // A click while the cyclic request waits for its turn is not taken ...
  Select(form, "Label");
  // Pump stops at the moment the request is queued but not yet started, the only state in which
  // the key below must be ignored.
  ASSERT_TRUE(
      Pump([&form] { return form.PendingRequest() == TVarAppViewForm::rqCyclicRead; }));
  Key(form, 'R', ssCtrl);
  EXPECT_EQ(form.PendingRequest(), TVarAppViewForm::rqCyclicRead);
  // ... while its transfer runs it is, and served next.
  TVariableService& service = Variables();
  // Here the slot for a pending request is free again although the transfer still runs, so a click
  // can take it.
  ASSERT_TRUE(Pump([&] {
    return form.PendingRequest() == TVarAppViewForm::rqNone && service.TransferRunning();
  }));
  Key(form, 'R', ssCtrl);
  EXPECT_EQ(form.PendingRequest(), TVarAppViewForm::rqRead);
  ASSERT_TRUE(Pump([&form] { return form.PendingRequest() == TVarAppViewForm::rqNone; }));
}

TEST_F(VarAppViewFormTest, AnEmptySectionReadsNothingUntilAVariableIsAddedAndEachPassPauses) {
  Online("USER");
  TVarAppViewForm& form = Watch("User Defined");
  form.AcReadAllCyc->SetChecked(true);
  // Five full pauses give cyclic reading on the empty section several chances to send something.
  for (int i = 0; i < 5; ++i) {
    clock_.Advance(TVarAppViewForm::kPassPause);
    Settle();
  }
  EXPECT_EQ(ReadsOfTarget(), 0);
  form.NewVariableByUPID(0x1234);
  ASSERT_TRUE(Pump([this] { return ReadsOfTarget() == 1; }));
  // Lets the first read finish, so that the clock steps below measure the pause after it.
  Settle();
  // The only variable makes a pass of its own: the next read waits for the pause.
  clock_.Advance(TVarAppViewForm::kPassPause - 100);
  Settle();
  EXPECT_EQ(ReadsOfTarget(), 1);
  clock_.Advance(100);
  Settle();
  EXPECT_EQ(ReadsOfTarget(), 2);
}

TEST_F(VarAppViewFormTest, RemovingRowsPastTheReadPositionStartsAgainAtTheFirst) {
  Online("USER");
  TVarAppViewForm& form = Watch("User Defined");
  for (int i = 0; i < 3; ++i) form.NewVariable("UInt16", form.AcNewUInt16Var);
  Settle();
  ASSERT_EQ(form.ListView->Count(), 3);
  EXPECT_EQ(form.BtNewVar->Action(), form.AcNewUInt16Var);
  form.AcReadAllCyc->SetChecked(true);
  // Position 2 is the last of three rows. Once two rows are removed it lies behind the end of the
  // list, which is the state under test.
  ASSERT_TRUE(Pump([&form] { return form.ReadPosition() == 2; }));
  form.AcReadAllCyc->SetChecked(false);
  Settle();
  // Removes from the end, so the first row is the one left.
  for (int i = 0; i < 2; ++i) {
    form.ListView->SetSelected(form.ListView->Item(form.ListView->Count() - 1));
    form.AcRemoveVarExecute();
    Settle();
  }
  ASSERT_EQ(form.ListView->Count(), 1);
  form.AcReadAllCyc->SetChecked(true);
  ASSERT_TRUE(Pump([&form] { return form.ReadPosition() == 0; }));
}

TEST_F(VarAppViewFormTest, NewVariablesGoAfterTheSelectedRowOfAUserSection) {
  Online("USER");
  TVarAppViewForm& form = Watch("User Defined");
  // Update works out the enabled state from the section shown; here it is a user section, while
  // Motion at the end of the test gives the opposite.
  form.AcNewBoolVar->Update();
  EXPECT_TRUE(form.AcNewBoolVar->Enabled());
  form.AcNewSInt32Var->Execute();
  form.AcNewStrVar->Execute();
  Settle();
  // With row 0 selected the Bool16 goes to row 1 and pushes the string from row 1 to row 2. The
  // new row then becomes the selected one.
  form.ListView->SetSelected(form.ListView->Item(0));
  form.AcNewBoolVar->Execute();
  Settle();
  ASSERT_EQ(form.ListView->Count(), 3);
  EXPECT_EQ(form.ListView->Item(1)->SubItem(3), "Bool16");
  EXPECT_EQ(form.ListView->Item(2)->SubItem(3), "String");
  EXPECT_EQ(form.ListView->Selected(), form.ListView->Item(1));

  // Removing the first row selects the next; removing the only one, none.
  form.ListView->SetSelected(form.ListView->Item(0));
  // The variable behind the row is remembered, not the row's index, because the second row moves
  // up to index 0 when the first goes.
  const void* second = form.ListView->Item(1)->Data;
  form.AcRemoveVarExecute();
  Settle();
  EXPECT_EQ(form.ListView->Selected()->Data, second);
  // Clears the rows behind the first, so that the last removal acts on the only row.
  while (form.ListView->Count() > 1) {
    form.ListView->SetSelected(form.ListView->Item(1));
    form.AcRemoveVarExecute();
    Settle();
  }
  form.ListView->SetSelected(form.ListView->Item(0));
  form.AcRemoveVarExecute();
  Settle();
  EXPECT_EQ(form.ListView->Count(), 0);
  EXPECT_EQ(form.ListView->Selected(), nullptr);

  TVarAppViewForm& motion = Watch("Motion");
  motion.AcNewBoolVar->Update();
  EXPECT_FALSE(motion.AcNewBoolVar->Enabled());
}

TEST_F(VarAppViewFormTest, ABool16TogglesByDoubleClickInTheEditor) {
  Online("USER");
  TVarAppViewForm& form = Watch("User Defined");
  form.AcNewBoolVar->Execute();
  Settle();
  form.ListView->SetSelected(form.ListView->Item(0));
  // Gives the variable a known value, so the double click has to turn TRUE into FALSE without any
  // read from the drive.
  form.SelectedVariable()->SetValueText("TRUE");
  Settle();
  ASSERT_TRUE(form.ValueEditor->Visible());
  EXPECT_EQ(form.ValueEditor->Text(), "TRUE");
  form.ValueEditorDblClick();
  Settle();
  EXPECT_EQ(form.SelectedVariable()->GetValueText(), "FALSE");
}

TEST_F(VarAppViewFormTest, CopyVarPlacesTheCopyBehindTheVariable) {
  Online("USER");
  TVarAppViewForm& form = Watch("User Defined");
  // Bit F is the last of its 16-bit word, so the copy moves on to bit 0 of the word two bytes
  // later; bit 3 just becomes bit 4. A UInt32 moves on by its four bytes, from 0010 to 0014.
  const struct {
    const char* type;
    const char* address;
    const char* copied;
  } cases[] = {
      {"Bool16", "0010.F", "0012.0"},
      {"Bool16", "0010.3", "0010.4"},
      {"UInt32", "0010", "0014"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    // Without a selection the new variable is not placed behind the previous case's copy.
    form.ListView->SetSelected(nullptr);
    form.NewVariable(c.type, nullptr);
    Settle();
    TVarItem& source = *form.SelectedVariable();
    source.SetAddressText(c.address);
    form.AcCopyVarExecute();
    Settle();
    // The copy takes over the selection, so from here on SelectedVariable is the copy and source
    // the original.
    ASSERT_NE(form.SelectedVariable(), &source);
    EXPECT_EQ(form.SelectedVariable()->GetAddressText(), c.copied);
    // Sub-items do not count the caption column, hence the - 1.
    EXPECT_EQ(form.ListView->Selected()->SubItem(TVarAppViewForm::kUPID - 1),
              std::string(c.copied) + "h (Address)");
    EXPECT_EQ(form.ListView->Selected()->Index(), source.Section().IndexOf(source) + 1);
  }
}

// The result always carries a segment, 0000 when none was given. The offset is added in
// hexadecimal, 10FE + 2 = 1100, with the segment kept, and a lower-case bit digit is accepted but
// written back in upper case.
TEST(VarCopyAddressTest, StepsTheBitOrTheWord) {
  const struct {
    const char* address;
    int32_t size;
    const char* copied;
  } cases[] = {
      {"0010.F", 2, "0000:0012.0"}, {"0010.3", 2, "0000:0010.4"}, {"0010", 4, "0000:0014"},
      {"0020:10FE", 2, "0020:1100"}, {"0010.e", 2, "0000:0010.F"},
  };
  for (const auto& c : cases) EXPECT_EQ(VarCopyAddress(c.address, c.size), c.copied) << c.address;
}

TEST_F(VarAppViewFormTest, CopyVarCountsTheNameOn) {
  Online("USER");
  TVarAppViewForm& form = Watch("User Defined");
  // Speed and Speed(1) are there as well, so the copy of Speed(2) has to find a name none of them
  // uses.
  for (const char* name : {"Speed", "Speed(1)", "Speed(2)", "Torque"}) {
    form.ListView->SetSelected(nullptr);
    form.NewVariable("UInt16", nullptr);
    Settle();
    form.SelectedVariable()->SetName(name);
  }
  Settle();
  const struct {
    const char* source;
    const char* copy;
  } cases[] = {{"Speed(2)", "Speed(3)"}, {"Torque", "Torque(1)"}};
  // A name that ends in a count has it raised by one, not a second one appended; a name without a
  // count starts at (1).
  for (const auto& c : cases) {
    Select(form, c.source);
    form.AcCopyVarExecute();
    Settle();
    EXPECT_EQ(form.SelectedVariable()->Name(), c.copy);
  }
}

TEST_F(VarAppViewFormTest, NewWithUPIDAddsWhatTheUPIDNames) {
  TDevice& device = Online("USER");
  (void)device;
  TVarAppViewForm& form = Watch("User Defined");
  // Decimal 1234 and hexadecimal 0x1234 (4660) are different UPIDs, and one call accepts both a
  // parameter and a device variable.
  form.NewVariableByUPID(1234);  // the parameter Max speed
  form.NewVariableByUPID(0x1234);  // the device variable Target
  Settle();
  ASSERT_EQ(form.ListView->Count(), 2);
  EXPECT_EQ(form.ListView->Item(1)->Caption(), "Target");
  // Adding a variable does not read it, so both values are still dashes.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(form.ListView->Item(i)->SubItem(0), "---");
  dialogs_.ExpectMessage("UPID: 9999h not found!", mrOk);
  form.NewVariableByUPID(0x9999);
  // The message follows the display mode as the list does: 0x9999 is 39321.
  DisplayModes.UPIDDispMode = "DEC";
  dialogs_.ExpectMessage("UPID: 39321 not found!", mrOk);
  form.NewVariableByUPID(0x9999);
}

TEST_F(VarAppViewFormTest, ReadAllWithCtrlExportsTheValues) {
  Online("USER");
  TVarAppViewForm& form = Watch("User Defined");
  // Set before the variable is added and read, so that its read gets this answer.
  line_.drive.Memory().SetParameter(7106, "");  // an answer too short: not valid
  form.NewVariableByUPID(0x1234);
  form.NewVariableByUPID(7103);
  form.NewVariableByUPID(7106);
  Settle();
  // The semicolon and the quotes are characters with a meaning in CSV, so the name has to be
  // quoted to stay one field.
  static_cast<TVarItem*>(form.ListView->Item(0)->Data)->SetName("Target;\"main\"");
  // With row 1 selected the memory variable lands at row 2, between 7103 and 7106, which fixes its
  // place in the exported file.
  form.ListView->SetSelected(form.ListView->Item(1));
  form.NewVariable("UInt16", nullptr);  // a memory variable the drive does not answer
  Settle();
  test::TTempFolder folder;
  const std::string file = folder.Path("values.csv");
  auto& desktop = dynamic_cast<TRecordingDesktop&>(application_.Desktop());
  // Ctrl is held only while the command runs. The form must note the wish to export at that
  // moment, since the key is released before the values have arrived.
  desktop.SetHeldKeys(ssCtrl);
  form.AcReadAllExecute();
  desktop.SetHeldKeys(0);
  // The file dialog is announced after the command, because it opens only during Settle, once
  // reading is through.
  dialogs_.ExpectFileDialog(file);
  Settle();
  // Opened in binary mode, so that line ends are compared byte for byte.
  std::ifstream golden(std::string(test::kTestDataFolder) + "/views/watch_values.csv",
                       std::ios::binary);
  std::stringstream expected;
  expected << golden.rdbuf();
  EXPECT_EQ(folder.ReadFile("values.csv"), expected.str());
}

TEST_F(VarAppViewFormTest, CancellingTheExportWritesNothingAndCyclicReadingGoesOn) {
  TVarAppViewForm& form = WatchMotion("USER");
  auto& desktop = dynamic_cast<TRecordingDesktop&>(application_.Desktop());
  desktop.SetHeldKeys(ssCtrl);
  form.AcReadAllExecute();
  desktop.SetHeldKeys(0);
  dialogs_.ExpectFileDialog("");
  Settle();
  form.AcReadAllCyc->SetChecked(true);
  // Taken after the single pass has settled, so any request beyond this count comes from the
  // cyclic reading.
  const size_t seen = line_.drive.Requests().size();
  ASSERT_TRUE(Pump([&] { return form.ReadPosition() == 2; }));
  EXPECT_GT(line_.drive.Requests().size(), seen);
}

TEST_F(VarAppViewFormTest, ShowDetailsHidesTheDetailColumnsAndBringsTheirWidthsBack) {
  TVarAppViewForm& form = WatchMotion("USER");
  // Column 3 belongs to the details, which are hidden when the window opens; hidden means a width
  // of 0.
  EXPECT_EQ(form.ListView->Column(3).Width, 0);
  form.ActShowDetailsExecute();
  EXPECT_EQ(form.ActShowDetails->Caption(), "Hide Details");
  // Stands for a width the user drags. It differs from the default, so the check at the end shows
  // that this width is restored and not a built-in one.
  form.ListView->SetColumnWidth(4, 77);
  form.ActShowDetailsExecute();
  EXPECT_EQ(form.ActShowDetails->Hint(), "Show Details");
  for (int i = 2; i < 8; ++i) EXPECT_EQ(form.ListView->Column(i).Width, 0);
  // While the column itself has width 0, the real width is kept in the client, from where showing
  // the details takes it back.
  EXPECT_EQ(form.Client().GetColumnWidth(4), 77);
  form.ActShowDetailsExecute();
  EXPECT_EQ(form.ListView->Column(4).Width, 77);
  EXPECT_EQ(form.ListView->Column(7).Width, 50);
}

TEST_F(VarAppViewFormTest, AnotherWindowRemovesTheFocusVariableThenTheShownSection) {
  Online("USER");
  TDirItem& mine = Variables().CreateDir("Mine", "Mine", vkUserDefined, 3);
  Settle();
  TVarAppViewForm& form = Watch("Mine");
  for (int i = 0; i < 2; ++i) form.NewVariable("UInt16", nullptr);
  Settle();
  // The variable added last is the selected one, so the deletion below hits the very row the form
  // has its focus on.
  TVarItem* focus = form.SelectedVariable();
  ASSERT_NE(focus, nullptr);
  // Deletes through the variable and not through the form's action, so the form learns of it only
  // by notification and must drop its own pointer.
  focus->Delete();  // as a second window does
  Settle();
  EXPECT_EQ(form.ListView->Count(), 1);
  mine.Delete();
  Settle();
  EXPECT_EQ(form.ListView->Count(), 0);
  // Cyclic reading is switched on with no section left: the form has to get through its turns with
  // Section() null.
  form.AcReadAllCyc->SetChecked(true);
  Settle();
  EXPECT_EQ(form.Section(), nullptr);
}

}  // namespace
}  // namespace tav
