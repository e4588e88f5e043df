/*
 * Exercises one line of the command table window: its layout, the fields that the selected
 * definition shows, and the exchange with the table. Command definitions are loaded into the
 * manager first, then a row is built that offers them, one is selected, and ApplyCommandLayout
 * adapts the fields. ShowEntry brings a table entry into the row, and StoreCommandType takes a
 * changed type back. The manager is also reachable through a global, which the fixture sets and
 * clears.
 */
#include "edition/forms/table/cmd_line_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/units/device_unit.h"
#include "device/model/model_manager.h"
#include "edition/manager/zeb_manager.h"
#include "edition/table/zeb_table.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/composites/sl_record.h"
#include "tests/data/data_test_support.h"
#include "tests/sim/drive_zeb_table.h"
#include "tests/support/message_of.h"
#include "tests/support/scoped_main_scheduler.h"
#include "ui/application.h"
#include "ui/form.h"

namespace tav {
namespace {

// Holds what a row needs around it. window_ is declared after manager_, so the rows it owns are
// destroyed before the definitions that their type lists point to.
class CmdLineViewTest : public testing::Test {
 protected:
  CmdLineViewTest() {
    window_.SetClientSize(640, 300);
    ZebManager = &manager_;
  }
  // Cleared before the members go, so the global never points at a destroyed manager.
  ~CmdLineViewTest() override { ZebManager = nullptr; }

  // A row built as the window builds it, offering the manager's commands.
  TCmdLineView& MakeRow(int row_height = 26) {
    // The window owns the row and deletes it, which is why the tests never do.
    auto* row = new TCmdLineView(&window_);
    row->SetRowHeight(row_height);
    row->SetControlHeight(21);
    row->CenterControls();
    // Commands are copied into the list just once, here, so a test has to load its command file
    // before it calls MakeRow.
    for (int32_t i = 0; i < manager_.GetCommandCount(); ++i)
      row->AddCommand(manager_.GetCommand(i));
    // Without loaded commands the list is empty and this selects nothing.
    row->SelectCommandIndex(0);
    row->SetCommandIndex(0);
    return *row;
  }
  void LoadCommands(const std::string& name) {
    manager_.LoadCommands(test::TDataStorage::FixturePath(name));
  }
  void LoadShippedCommands() {
    manager_.LoadCommands(
        test::TDataStorage::ShippedPath("Archives/ObjectLoader.sla/ZebCmdDef.stx"));
  }
  TSLDictionary& Dictionary(const std::string& text) {
    // The reference returned is valid as long as kept_ holds the object. Growth of the vector
    // moves the holders and not the objects, so earlier references stay good.
    kept_.push_back(storage_.Decode(text));
    return As<TSLDictionary>(kept_.back().Get());
  }
  // A row whose one command is the definition with the layout entries.
  TCmdLineView& RowWithLayout(const std::string& entries) {
    TCmdLineView& row = MakeRow();
    row.AddCommand(Dictionary("[D /CmdId 9 /CmdName 'X' /CmdCaption 'x' /ParArray [A " + entries +
                              " ] ]"));
    // AddCommand appends, so the last item is the definition just added.
    row.SelectCommandIndex(row.FCmdType->Items().Count() - 1);
    return row;
  }

  TApplication application_;
  test::TDataStorage storage_;
  test::ScopedMainScheduler scheduler_;
  TModelManager model_{nullptr};
  TZebManager manager_;
  TForm window_{nullptr};
  std::vector<TRef<TSLObject>> kept_;
};

// No command file is loaded, so what is checked is the state from construction, before any layout
// has been applied.
TEST_F(CmdLineViewTest, ControlsStandAtTheirEdgesInTheirPanelsAndStartHiddenOrDisabled) {
  TCmdLineView& row = MakeRow();
  EXPECT_EQ(row.LeftPanel->Width(), 193);
  struct TCase {
    TControl* control;
    TPanel* panel;
    int left;
    bool visible;
    bool enabled;
  };
  // Each unit label stands 54 to the right of its field, and the four fields are 88 apart: 170,
  // 258, 346, 434. Fields and units start hidden but enabled; buttons, caption and type list start
  // disabled.
  const TCase cases[] = {
      {row.FCmdNumber, row.LeftPanel, 20, true, false},
      {row.FCmdCaption, row.LeftPanel, 50, true, false},
      {row.FGoButton, row.LeftPanel, 146, true, false},
      {row.FCmdType, row.RightPanel, 10, true, false},
      {row.FEditButton, row.RightPanel, 120, false, false},
      {row.FValueEdit, row.RightPanel, 170, false, true},
      {row.FValueUnit, row.RightPanel, 224, false, true},
      {row.FPayloadEdit, row.RightPanel, 258, false, true},
      {row.FPayloadUnit, row.RightPanel, 312, false, true},
      {row.FSpeedEdit, row.RightPanel, 346, false, true},
      {row.FSpeedUnit, row.RightPanel, 400, false, true},
      {row.FMaxPressForceEdit, row.RightPanel, 434, false, true},
      {row.FMaxPressForceUnit, row.RightPanel, 488, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.left);
    EXPECT_EQ(c.control->Parent(), c.panel);
    EXPECT_EQ(c.control->Left(), c.left);
    EXPECT_EQ(c.control->Visible(), c.visible);
    EXPECT_EQ(c.control->Enabled(), c.enabled);
  }
  EXPECT_EQ(row.FGoButton->Caption(), "");
  EXPECT_EQ(row.FEditButton->Caption(), "");
  EXPECT_EQ(row.FValueUnit->Caption(), "Unit1");
  EXPECT_EQ(row.FPayloadUnit->Caption(), "Unit2");
  EXPECT_EQ(row.FSpeedUnit->Caption(), "Unit3");
  EXPECT_EQ(row.FMaxPressForceUnit->Caption(), "Unit1");
  // The type can be picked from the list but not typed.
  EXPECT_EQ(row.FCmdType->Style, csDropDownList);
}

// The top is half the space left over, rounded down: (26 - 21) / 2 = 2 and (30 - 21) / 2 = 4. Unit
// labels have a height of their own and so another top.
TEST_F(CmdLineViewTest, ControlsSitInTheMiddleOfTheLine) {
  struct TCase {
    int row_height;
    int control_top;
    int unit_top;
  };
  for (const TCase& c : {TCase{26, 2, 4}, TCase{30, 4, 6}}) {
    SCOPED_TRACE(c.row_height);
    TCmdLineView& row = MakeRow(c.row_height);
    for (TControl* control : std::initializer_list<TControl*>{
             row.FCmdNumber, row.FCmdCaption, row.FGoButton, row.FCmdType, row.FEditButton,
             row.FValueEdit, row.FPayloadEdit, row.FSpeedEdit, row.FMaxPressForceEdit}) {
      EXPECT_EQ(control->Height(), 21);
      EXPECT_EQ(control->Top(), c.control_top);
    }
    for (TLabel* unit : {row.FValueUnit, row.FPayloadUnit, row.FSpeedUnit, row.FMaxPressForceUnit})
      EXPECT_EQ(unit->Top(), c.unit_top);
    // A new line height centres them again.
    row.SetRowHeight(c.row_height + 10);
    // Ten more in height moves the controls down by five: (36 - 21) / 2 = 7 against 2 before.
    EXPECT_EQ(row.FGoButton->Top(), c.control_top + 5);
  }
}

TEST_F(CmdLineViewTest, TheNumberCountsFromOneAndTheCaptionTakesFifteenCharacters) {
  TCmdLineView& row = MakeRow();
  // The index counts from zero and the number shown from one, so 255 appears as 256.
  row.SetCommandIndex(255);
  EXPECT_EQ(row.CommandIndex(), 255);
  EXPECT_EQ(row.FCmdNumber->Caption(), "256");
  row.SetCommandIndex(0);
  EXPECT_EQ(row.FCmdNumber->Caption(), "1");
  struct TCase {
    std::string typed;
    std::string kept;
  };
  // The limit cuts the text instead of refusing it. Bytes 80h to BFh would be continuation bytes
  // in UTF-8, and a count of UTF-8 characters would pass over them; the last case shows that each
  // one counts.
  const TCase cases[] = {{"Fifteen letters", "Fifteen letters"},
                         {"Sixteen letters!", "Sixteen letters"},
                         // Windows-1252: one byte a character, also from 80h to BFh.
                         {std::string(16, '\xE4'), std::string(15, '\xE4')},
                         {std::string(16, '\xB0'), std::string(15, '\xB0')}};
  for (const TCase& c : cases) {
    // Goes through the edit as a user's typing does, where the limit applies.
    row.FCmdCaption->UserEditText(c.typed);
    EXPECT_EQ(row.FCmdCaption->Text(), c.kept);
  }
}

TEST_F(CmdLineViewTest, ADefinitionWithoutItsNamesIsRefusedAndNotOffered) {
  LoadShippedCommands();
  TCmdLineView& row = MakeRow();
  ASSERT_EQ(row.FCmdType->Items().Count(), 5);
  EXPECT_EQ(row.FCmdType->Text(), "No Operation");
  // The list item carries the address of the manager's own definition, not a copy.
  EXPECT_EQ(row.FCmdType->Items().Objects(1), &manager_.GetCommand(1));
  struct TCase {
    const char* definition;
    const char* error;
  };
  // The ID is looked for first, so a definition that lacks both ID and name is reported for its
  // ID. The third case spells the key CmdId and still passes that check, so the letter case of the
  // key does not matter.
  const TCase cases[] = {
      {"[D /CmdName 'A' /CmdCaption 'a' ]", "Corrupt CmdDef File: CmdID not Found"},
      {"[D /CmdID 1 /CmdCaption 'a' ]", "Corrupt CmdDef File: CmdName not Found"},
      {"[D /CmdId 1 /CmdName 'A' ]", "Corrupt CmdDef File: CmdCaption not Found"},
      {"[D /CmdCaption 'a' ]", "Corrupt CmdDef File: CmdID not Found"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(test::MessageOf([&] { row.AddCommand(Dictionary(c.definition)); }), c.error);
    // The checks come before the item is added, so a refused definition leaves the list as it was.
    EXPECT_EQ(row.FCmdType->Items().Count(), 5);
  }
}

TEST_F(CmdLineViewTest, TheSelectedDefinitionShowsHidesAndEnablesTheFields) {
  LoadCommands("edition/manager/commands.stx");
  TCmdLineView& row = MakeRow();
  row.SelectCommandIndex(1);  // "Absolute": value read-only, payload protected, no press force
  // The first argument is the right to edit; the texts are the units for value, payload and press
  // force. Speed takes none, as it is always shown in %.
  row.ApplyCommandLayout(true, "mm", "kg", "N");
  struct TCase {
    TWinControl* control;
    TLabel* unit;
    bool visible;
    bool enabled;
    const char* unit_text;
  };
  // Press force is not named in the layout, so it keeps its state from construction: hidden,
  // enabled, with its first unit text. Value stays disabled even with the right to edit.
  const TCase editing[] = {
      {row.FCmdCaption, nullptr, true, true, ""},
      {row.FGoButton, nullptr, true, true, ""},
      {row.FEditButton, nullptr, true, true, ""},
      {row.FValueEdit, row.FValueUnit, true, false, "mm"},
      {row.FPayloadEdit, row.FPayloadUnit, true, true, "kg"},
      {row.FSpeedEdit, row.FSpeedUnit, true, true, "%"},
      {row.FMaxPressForceEdit, row.FMaxPressForceUnit, false, true, "Unit1"},  // not named
      {row.FCmdType, nullptr, true, true, ""},
  };
  for (const TCase& c : editing) {
    SCOPED_TRACE(c.control->Left());
    EXPECT_EQ(c.control->Visible(), c.visible);
    EXPECT_EQ(c.control->Enabled(), c.enabled);
    // Caption, buttons and type list have no unit to check.
    if (!c.unit) continue;
    EXPECT_EQ(c.unit->Visible(), c.visible);
    EXPECT_EQ(c.unit->Caption(), c.unit_text);
  }
  EXPECT_TRUE(row.FCmdNumber->Enabled());
  // Without the right to edit only the protected payload and the type list change.
  row.ApplyCommandLayout(false, "in", "lb", "lbf");
  // Protected makes the payload depend on the right to edit, while speed is open either way.
  EXPECT_FALSE(row.FPayloadEdit->Enabled());
  EXPECT_FALSE(row.FCmdType->Enabled());
  EXPECT_TRUE(row.FSpeedEdit->Enabled());
  // Units are renewed whether or not editing is allowed.
  EXPECT_EQ(row.FValueUnit->Caption(), "in");
  EXPECT_EQ(row.FSpeedUnit->Caption(), "%");
  // A definition without layout changes only the type list.
  row.SelectCommandIndex(4);
  row.ApplyCommandLayout(true, "mm", "kg", "N");
  EXPECT_TRUE(row.FCmdType->Enabled());
  EXPECT_TRUE(row.FValueEdit->Visible());
  EXPECT_EQ(row.FValueUnit->Caption(), "in");
}

// Visible is compared exactly, so "TRUE" and "true" hide the field. A hidden field is not touched
// further: it keeps its enabled state and its old unit text.
TEST_F(CmdLineViewTest, OnlyTheExactTrueShowsAndHidingKeepsTheEnabledState) {
  struct TCase {
    const char* entry;
    bool visible;
    bool enabled;
  };
  // Value is enabled by the Access text "True" alone: with "Protected" it is disabled although
  // editing is allowed, and so it is when Access is missing. In the hidden cases Access has no
  // effect, and the field stays enabled as made.
  const TCase cases[] = {
      {"[D /ParName 'Value' /Visible 'True' /Access 'True' ]", true, true},
      {"[D /ParName 'Value' /Visible 'True' /Access 'Protected' ]", true, false},
      {"[D /ParName 'Value' /Visible 'True' ]", true, false},
      {"[D /ParName 'Value' /Visible 'TRUE' /Access 'True' ]", false, true},
      {"[D /ParName 'Value' /Visible 'true' /Access 'False' ]", false, true},
      {"[D /ParName 'Value' /Access 'False' ]", false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.entry);
    // A fresh row for each case, as a hidden field would otherwise show the state left by the case
    // before.
    TCmdLineView& row = RowWithLayout(c.entry);
    row.ApplyCommandLayout(true, "mm", "kg", "N");
    EXPECT_EQ(row.FValueEdit->Visible(), c.visible);
    EXPECT_EQ(row.FValueUnit->Visible(), c.visible);
    EXPECT_EQ(row.FValueEdit->Enabled(), c.enabled);
    EXPECT_EQ(row.FValueUnit->Caption(), c.visible ? "mm" : "Unit1");
  }
}

// Entries are applied one by one in their order, and what was done before the error is not taken
// back.
TEST_F(CmdLineViewTest, AnUnknownFieldStopsTheLayoutWhereItStands) {
  TCmdLineView& row = RowWithLayout(
      "[D /ParName 'GoButton' /Visible 'True' /Access 'True' ]"
      "[D /ParName 'Force' /Visible 'True' /Access 'True' ]"
      "[D /ParName 'Value' /Visible 'True' /Access 'True' ]");
  EXPECT_EQ(test::MessageOf([&] { row.ApplyCommandLayout(true, "mm", "kg", "N"); }),
            "Corrupt CmdDef File: Unknown Command ParName (Force)");
  // GoButton came before the unknown name and is enabled; Value came after it and was never
  // reached.
  EXPECT_TRUE(row.FGoButton->Enabled());
  EXPECT_FALSE(row.FValueEdit->Visible());
  // A missing ParName is treated as an unknown, empty name.
  TCmdLineView& unnamed = RowWithLayout("[D /Visible 'True' ]");
  EXPECT_EQ(test::MessageOf([&] { unnamed.ApplyCommandLayout(true, "mm", "kg", "N"); }),
            "Corrupt CmdDef File: Unknown Command ParName ()");
  // With nothing selected in a list that has commands, the layout raises a different error.
  unnamed.SelectCommandIndex(-1);
  EXPECT_EQ(test::MessageOf([&] { unnamed.ApplyCommandLayout(true, "mm", "kg", "N"); }),
            "Initialisation Failure: No Command selected");
}

TEST_F(CmdLineViewTest, WithoutCommandDefinitionsTheRowStaysAsMade) {
  TCmdLineView& row = MakeRow();  // no command file loaded
  ASSERT_EQ(row.FCmdType->Items().Count(), 0);
  // An empty list is not an error: the call returns and changes nothing, in contrast to a filled
  // list without a selection.
  row.ApplyCommandLayout(true, "mm", "kg", "N");
  EXPECT_FALSE(row.FCmdType->Enabled());
  EXPECT_FALSE(row.FCmdNumber->Enabled());
  row.UpdateButtonCaptions(Dictionary("[D ]"));
  EXPECT_EQ(row.FGoButton->Caption(), "");
  TZebTable table(model_);
  // False means that the table was not changed.
  EXPECT_FALSE(row.StoreCommandType(table));
}

TEST_F(CmdLineViewTest, ButtonCaptionsComeFromTheLanguageWhereTheLayoutNamesTheButtons) {
  LoadCommands("edition/manager/commands.stx");
  TCmdLineView& row = MakeRow();
  TSLDictionary& texts = Dictionary("[D /GoButton 'Go' /TeachButton 'Teach' ]");
  // Captions are set just for buttons that the selected definition's layout names, so the first
  // command leaves both empty.
  row.UpdateButtonCaptions(texts);  // "First NOP" has no layout
  EXPECT_EQ(row.FGoButton->Caption(), "");
  row.SelectCommandIndex(1);
  row.UpdateButtonCaptions(texts);
  EXPECT_EQ(row.FGoButton->Caption(), "Go");
  // The edit button takes its text from the key TeachButton.
  EXPECT_EQ(row.FEditButton->Caption(), "Teach");
  TSLDictionary& without_teach = Dictionary("[D /GoButton 'Go' ]");
  // A text missing for a button that the layout names raises; MessageOf gives "(no error)" when
  // nothing was thrown.
  EXPECT_NE(test::MessageOf([&] { row.UpdateButtonCaptions(without_teach); }), "(no error)");
}

// Adds a table with two entries to the row tests: entry 0 is a neighbour that must stay as it is,
// and entry 1 is the one worked on.
class CmdLineViewTableTest : public CmdLineViewTest {
 protected:
  CmdLineViewTableTest() {
    // Comes first because Command builds its records from the loaded definitions.
    LoadShippedCommands();
    table_.LoadFromImage(sim::DriveZebTable::HeaderImage({}, 2));
    table_.SetCommand(0, Command("NOP", "Idle", {}));
  }
  // A command of the manager's definitions with the caption and values.
  TRef<TSLRecord> Command(const std::string& name, const std::string& caption,
                          const std::vector<std::pair<std::string, int64_t>>& values) {
    // The new record has the definition's default values; those not in the list keep them.
    TRef<TSLRecord> command = manager_.NewCommandRecord(name);
    command->SetString("Caption", caption);
    for (const auto& [key, value] : values) command->SetInteger(key, value);
    return command;
  }
  // A unit of micrometres shown in millimetres.
  TDeviceUnit Micrometres() {
    return TDeviceUnit(Dictionary(
        "[D /UUID 5 /UnitName 'Position' /ImperialCaption 'in' /ImperialOffset 0.0 "
        "/ImperialScale 0.0000393700787 /MetricCaption 'mm' /MetricOffset 0.0 /MetricScale 0.001 "
        "/SICaption 'mm' /SIOffset 0.0 /SIScale 0.001 ]"));
  }

  TZebTable table_{model_};
};

TEST_F(CmdLineViewTableTest, ShowingAnEntrySelectsItsTypeAndConvertsItsValues) {
  table_.SetCommand(1, Command("AbsMove", "Pick", {{"Value", 12500}, {"ExtraPayload", 40},
                                                   {"SpeedPercent", 80}}));
  TCmdLineView& row = MakeRow();
  // The row's index decides which table entry ShowEntry and StoreCommandType work on.
  row.SetCommandIndex(1);
  // An absolute move has no press force, so this text must survive ShowEntry.
  row.FMaxPressForceEdit->SetText("kept");
  // A unit made without a definition shows the raw number, here 40 and 80.
  const TDeviceUnit unscaled;
  row.ShowEntry(table_, Micrometres(), unscaled, unscaled);
  EXPECT_EQ(row.FCmdType->Text(), "Absolute Move");
  EXPECT_EQ(row.FCmdCaption->Text(), "Pick");
  EXPECT_EQ(row.FValueEdit->Text(), "12.5");
  EXPECT_EQ(row.FPayloadEdit->Text(), "40");
  EXPECT_EQ(row.FSpeedEdit->Text(), "80");
  EXPECT_EQ(row.FMaxPressForceEdit->Text(), "kept");
  // A type no definition has keeps the selection and still shows the entry.
  table_.SetCommand(1, TRef<TSLRecord>(&As<TSLRecord>(storage_.Decode(
                           "[R [D:Unknown /Caption '' /Value 0 ] [A 'Other' 7 ] ]").Get())));
  // The type list cannot follow a type it does not know and stays on Absolute Move; caption and
  // value are still taken from the entry.
  row.ShowEntry(table_, unscaled, unscaled, unscaled);
  EXPECT_EQ(row.FCmdType->Text(), "Absolute Move");
  EXPECT_EQ(row.FCmdCaption->Text(), "Other");
  EXPECT_EQ(row.FValueEdit->Text(), "7");
}

TEST_F(CmdLineViewTableTest, AnotherTypeReplacesTheCommandKeepingOnlyItsCaption) {
  table_.SetCommand(1, Command("AbsMove", "Pick", {{"Value", 12500}, {"SpeedPercent", 80}}));
  TCmdLineView& row = MakeRow();
  row.SetCommandIndex(1);
  row.SelectCommandIndex(manager_.IndexOfCommand("AbsMove"));
  // The selected type equals the stored one, so nothing is replaced and the values survive.
  EXPECT_FALSE(row.StoreCommandType(table_));
  EXPECT_EQ(table_.GetCommand(1).GetInteger("Value"), 12500);
  row.SelectCommandIndex(manager_.IndexOfCommand("RelMove"));
  // Another type puts a new record in place: the caption is carried over, Value falls back from
  // 12500 to 0 and the speed from 80 to its default of 100.
  EXPECT_TRUE(row.StoreCommandType(table_));
  const TSLRecord& command = table_.GetCommand(1);
  EXPECT_EQ(command.GetTypeName(), "RelMove");
  EXPECT_EQ(command.GetString("Caption"), "Pick");
  EXPECT_EQ(command.GetInteger("Value"), 0);
  EXPECT_EQ(command.GetInteger("SpeedPercent"), 100);
  EXPECT_EQ(table_.GetCommand(0).GetString("Caption"), "Idle");
  // A command without caption is refused before the table changes.
  table_.SetCommand(1, TRef<TSLRecord>(&As<TSLRecord>(
                           storage_.Decode("[R [D:NOP /CmdID 0 ] [A 0 ] ]").Get())));
  // The caption is read before the new record is stored, so the failure leaves the old NOP in the
  // table.
  EXPECT_NE(test::MessageOf([&] { row.StoreCommandType(table_); }), "(no error)");
  EXPECT_EQ(table_.GetCommand(1).GetTypeName(), "NOP");
}

// Payload and speed are printed just when their fields show. Value and press force give their text
// even when hidden.
TEST_F(CmdLineViewTest, PrintedTextsTakeHiddenPayloadAndSpeedAsEmpty) {
  LoadCommands("edition/manager/commands.stx");
  TCmdLineView& row = MakeRow();
  row.SelectCommandIndex(1);
  row.ApplyCommandLayout(true, "mm", "kg", "N");
  row.FCmdCaption->SetText("Pick");
  // The same text in each field means that a difference in the results comes from visibility
  // alone.
  for (TEdit* edit : {row.FValueEdit, row.FPayloadEdit, row.FSpeedEdit, row.FMaxPressForceEdit})
    edit->SetText("5");
  row.FPayloadEdit->SetVisible(false);
  row.FSpeedEdit->SetVisible(false);
  row.FValueEdit->SetVisible(false);
  struct TCase {
    // A pointer to the getter, so that the four share one loop.
    void (TCmdLineView::*get)(std::string&, std::string&) const;
    const char* value;
    const char* unit;
  };
  const TCase cases[] = {{&TCmdLineView::GetValueText, "5", "mm"},
                         {&TCmdLineView::GetPayloadText, "", ""},
                         {&TCmdLineView::GetSpeedText, "", ""},
                         {&TCmdLineView::GetMaxPressForceText, "5", "Unit1"}};
  for (const TCase& c : cases) {
    // Filled beforehand to show that the getters overwrite both strings, also when the result is
    // empty.
    std::string value = "old", unit = "old";
    (row.*c.get)(value, unit);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(unit, c.unit);
  }
  row.FValueEdit->SetText("");
  std::string value, unit = "old";
  row.GetValueText(value, unit);
  // An empty value takes its unit with it, so no unit is printed alone.
  EXPECT_EQ(unit, "");
  EXPECT_EQ(row.GetCaptionText(), "Pick");
  EXPECT_EQ(row.GetTypeText(), "Absolute");
}

TEST_F(CmdLineViewTest, TheWindowsHandlersHearTheRowsControls) {
  LoadCommands("edition/manager/commands.stx");
  TCmdLineView& row = MakeRow();
  std::vector<TComponent*> heard;
  // Notes each sender in order, which shows both who called and how often.
  const TNotifyEvent note = [&](TComponent& sender) { heard.push_back(&sender); };
  row.SetKeyDownHandler([&](TComponent& sender, uint16_t&, TShiftState) { note(sender); });
  row.SetExitHandler(note);
  row.SetTypeChangeHandler(note);
  row.SetEditClickHandler(note);
  for (TEdit* edit : {row.FCmdCaption, row.FValueEdit, row.FPayloadEdit, row.FSpeedEdit,
                      row.FMaxPressForceEdit}) {
    heard.clear();
    uint16_t key = 13;
    edit->OnKeyDown(*edit, key, {});
    edit->OnExit(*edit);
    // One call for the key and one for leaving the field, both with the edit itself as sender.
    EXPECT_EQ(heard, (std::vector<TComponent*>{edit, edit}));
  }
  heard.clear();
  // Selecting from code does not call the change handler; otherwise the type list would be in the
  // list below twice.
  row.SelectCommandIndex(1);
  row.ApplyCommandLayout(true, "mm", "kg", "N");  // enables the edit button
  // The user's choice is what notifies the window.
  row.FCmdType->UserSelect(2);
  row.FEditButton->Click();
  EXPECT_EQ(heard, (std::vector<TComponent*>{row.FCmdType, row.FEditButton}));
}

}  // namespace
}  // namespace tav
