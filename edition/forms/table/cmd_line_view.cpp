/*
 * Builds one row of the position table and fits it to the command type chosen in it. The
 * constructor makes all controls with the fields hidden; AddCommand() then fills the type list
 * with definitions, and ApplyCommandLayout() reads the selected definition's "ParArray" to show
 * and enable the fields. Values travel from the table record at command_index_ into the edits
 * through ShowEntry(), while StoreCommandType() is the way back for the type alone.
 * SetCommandIndex() has to come before both, and a type has to be selected before the layout is
 * applied.
 */
#include "edition/forms/table/cmd_line_view.h"

#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "edition/table/zeb_table.h"
#include "edition/table/zeb_table_entry.h"
#include "runtime/exception.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/composites/sl_record.h"

namespace tav {
namespace {

// The row owns the control, so it goes with the row, while the panel only displays it. It keeps
// its class's default height and stands at top 0 until CenterControls() moves it.
template <class T>
T* MakeRowControl(TCmdPanel& row, TPanel* panel, int left, int width) {
  auto* control = new T(&row);
  control->SetBounds(left, 0, width, control->Height());
  control->SetParent(panel);
  return control;
}

// The placeholder stays hidden until ApplyLayoutEntry() shows the label and gives it the real
// unit.
TLabel* MakeUnitLabel(TCmdPanel& row, int left, const char* placeholder) {
  TLabel* label = MakeRowControl<TLabel>(row, row.RightPanel, left, 30);
  label->SetCaption(placeholder);
  label->SetVisible(false);
  return label;
}

// The entry's text under key; empty when the entry lacks it.
std::string LayoutText(const TSLDictionary& entry, const char* key) {
  return entry.Exists(key) ? entry.GetString(key) : std::string();
}

// A null result covers both no selection and a definition without a layout, so callers need one
// test.
const TSLArray* RowLayoutOf(const TSLDictionary* definition) {
  if (!definition || !definition->Exists("ParArray")) return nullptr;
  return &As<TSLArray>(definition->GetObjWithName("ParArray"));
}

// The record holds raw integers; the unit turns them into text in the unit system in force now.
// Without the key the edit keeps the text it had.
void ShowRawValue(const std::string& key, const TSLRecord& command, TEdit& edit,
              const TDeviceUnit& unit) {
  if (command.Exists(key))
    edit.SetText(unit.RawToText(CurrentUnitSystem(), command.GetInteger(key)));
}

// The edit's text, when only_when_shown only while it shows, and the unit with a text.
void PrintedTextWithUnit(const TEdit& edit, const TLabel& unit, bool only_when_shown,
                  std::string& value, std::string& unit_text) {
  // The condition groups as (!only_when_shown || Visible()), so a hidden edit yields an empty
  // value only when the caller asked for that.
  value = !only_when_shown || edit.Visible() ? edit.Text() : std::string();
  unit_text = value.empty() ? std::string() : unit.Caption();
}

}  // namespace

TCmdLineView::TCmdLineView(TWinControl* owner) : TCmdPanel(owner) {
  FCmdNumber = MakeRowControl<TLabel>(*this, LeftPanel, 20, 20);
  FCmdNumber->SetEnabled(false);
  FCmdCaption = MakeRowControl<TEdit>(*this, LeftPanel, 50, 86);
  FCmdCaption->MaxLength = kCaptionLength;
  FCmdCaption->SetEnabled(false);
  FGoButton = MakeRowControl<TButton>(*this, LeftPanel, 146, 27);
  FGoButton->SetEnabled(false);
  FCmdType = MakeRowControl<TComboBox>(*this, RightPanel, 10, 100);
  FCmdType->Style = csDropDownList;
  FCmdType->SetEnabled(false);
  FEditButton = MakeRowControl<TButton>(*this, RightPanel, 120, 40);
  FEditButton->SetEnabled(false);
  // The button stays hidden until a layout lists "TeachButton" as visible.
  FEditButton->SetVisible(false);
  // Each further edit stands 38 right of the one before, its unit label 4 right of it.
  TEdit** edits[] = {&FValueEdit, &FPayloadEdit, &FSpeedEdit, &FMaxPressForceEdit};
  TLabel** units[] = {&FValueUnit, &FPayloadUnit, &FSpeedUnit, &FMaxPressForceUnit};
  const char* placeholders[] = {"Unit1", "Unit2", "Unit3", "Unit1"};
  // The edits land at 170, 258, 346 and 434 and their units at 224, 312, 400 and 488. A unit label
  // is 30 wide, so the first ends at 254, 4 before the next edit.
  for (int i = 0, left = 170; i < 4; ++i, left += 50 + 38) {
    *edits[i] = MakeRowControl<TEdit>(*this, RightPanel, left, 50);
    (*edits[i])->SetVisible(false);
    *units[i] = MakeUnitLabel(*this, left + 50 + 4, placeholders[i]);
  }
}

// The vertical middle depends on the row's height, so the controls are centred again after the
// panels change.
void TCmdLineView::SetRowHeight(int height) {
  TCmdPanel::SetRowHeight(height);
  CenterControls();
}

// Tops are left alone here, so CenterControls() or SetRowHeight() has to follow for the controls
// to stand in the middle again.
void TCmdLineView::SetControlHeight(int height) {
  for (TControl* control :
       std::initializer_list<TControl*>{FCmdNumber, FCmdCaption, FGoButton, FCmdType, FEditButton,
                                        FValueEdit, FPayloadEdit, FSpeedEdit, FMaxPressForceEdit})
    control->SetHeight(height);
}

void TCmdLineView::CenterControls() {
  for (TControl* control : std::initializer_list<TControl*>{
           FCmdNumber, FCmdCaption, FGoButton, FCmdType, FEditButton, FValueEdit, FValueUnit,
           FPayloadEdit, FPayloadUnit, FSpeedEdit, FSpeedUnit, FMaxPressForceEdit,
           FMaxPressForceUnit})
    CenterControl(*control);
}

// All three keys are checked before the list is touched. The item keeps the definition's address,
// not a copy, so the definition must outlive its use in the list.
void TCmdLineView::AddCommand(TSLDictionary& definition) {
  for (const char* key : {"CmdID", "CmdName", "CmdCaption"}) {
    if (!definition.Exists(key))
      throw Exception(std::string("Corrupt CmdDef File: ") + key + " not Found");
  }
  FCmdType->Items().AddObject(definition.GetString("CmdCaption"), &definition);
}

void TCmdLineView::SelectCommandIndex(int index) { FCmdType->SetItemIndex(index); }

// The index counts from 0 as in the table, the number shown from 1: index 0 shows "1".
void TCmdLineView::SetCommandIndex(int32_t index) {
  command_index_ = index;
  FCmdNumber->SetCaption(std::to_string(index + 1));
}

// The cast relies on AddCommand() being the one that fills the list, with a TSLDictionary behind
// each item.
TSLDictionary* TCmdLineView::SelectedDefinition() const {
  const int index = FCmdType->ItemIndex();
  if (index < 0) return nullptr;
  return static_cast<TSLDictionary*>(FCmdType->Items().Objects(index));
}

void TCmdLineView::ApplyCommandLayout(bool edit_allowed, const std::string& value_unit,
                                      const std::string& payload_unit,
                                      const std::string& force_unit) {
  // An empty list is the accepted case without a command file; a filled list with nothing selected
  // raises below.
  if (FCmdType->Items().Count() == 0) return;
  const TSLDictionary* definition = SelectedDefinition();
  if (!definition) throw Exception("Initialisation Failure: No Command selected");
  FCmdType->SetVisible(true);
  FCmdType->SetEnabled(edit_allowed);
  FCmdNumber->SetEnabled(true);
  const TSLArray* layout = RowLayoutOf(definition);
  // Without a layout, the type list and the number are still set up and the fields stay as they
  // are.
  if (!layout) return;
  for (int32_t i = 0; i < layout->GetCount(); ++i) {
    ApplyLayoutEntry(As<TSLDictionary>(layout->GetObjAtIndex(i)), edit_allowed, value_unit,
                     payload_unit, force_unit);
  }
}

// Finds the control that the entry's "ParName" stands for and applies "Visible" and "Access" to
// it. Fields without an entry are not touched, so a definition has to list a field to hide it
// after another type has shown it.
void TCmdLineView::ApplyLayoutEntry(const TSLDictionary& entry, bool edit_allowed,
                                    const std::string& value_unit,
                                    const std::string& payload_unit,
                                    const std::string& force_unit) {
  // Ties a "ParName" to its control and, for value fields, to the unit label and its text. The
  // text is held by pointer, which is enough because the arguments outlive the call.
  struct TField {
    const char* name;
    TWinControl* control;
    TLabel* unit;
    const std::string* unit_text;
  };
  static const std::string kPercent = "%";
  const TField fields[] = {{"CmdName", FCmdCaption, nullptr, nullptr},
                           {"GoButton", FGoButton, nullptr, nullptr},
                           {"TeachButton", FEditButton, nullptr, nullptr},
                           {"Value", FValueEdit, FValueUnit, &value_unit},
                           {"ExtraPayload", FPayloadEdit, FPayloadUnit, &payload_unit},
                           {"Speed", FSpeedEdit, FSpeedUnit, &kPercent},
                           {"MaxPressForce", FMaxPressForceEdit, FMaxPressForceUnit, &force_unit}};
  const std::string name = LayoutText(entry, "ParName");
  for (const TField& field : fields) {
    if (name != field.name) continue;
    const bool visible = LayoutText(entry, "Visible") == "True";
    field.control->SetVisible(visible);
    if (field.unit) field.unit->SetVisible(visible);
    // A hidden field needs neither unit text nor access, so both keep their former state.
    if (!visible) return;
    if (field.unit) field.unit->SetCaption(*field.unit_text);
    const std::string access = LayoutText(entry, "Access");
    const bool protected_payload = field.control == FPayloadEdit && access == "Protected";
    // "True" enables the field whatever edit_allowed says. "Protected" counts for the payload
    // alone and then follows edit_allowed; with another value, or none, the field is disabled.
    field.control->SetEnabled(access == "True" || (protected_payload && edit_allowed));
    return;
  }
  // Reached when no name matched; an entry without "ParName" ends here too, with an empty name in
  // the message.
  throw Exception("Corrupt CmdDef File: Unknown Command ParName (" + name + ")");
}

bool TCmdLineView::StoreCommandType(TZebTable& table) const {
  const TSLDictionary* definition = SelectedDefinition();
  if (!definition) return false;
  const TSLRecord& command = table.GetCommand(command_index_);
  const std::string name = definition->GetString("CmdName");
  // The same type must not be stored again, since a new record would drop the values already
  // entered.
  if (name == command.GetTypeName()) return false;
  // The caption is copied out before SetCommand() replaces the record it came from. Nothing else
  // is carried over.
  const std::string caption = command.GetString("Caption");
  TRef<TSLRecord> replacement = NewZebCommand(name);
  replacement->SetString("Caption", caption);
  table.SetCommand(command_index_, std::move(replacement));
  return true;
}

void TCmdLineView::ShowEntry(const TZebTable& table, const TDeviceUnit& position_unit,
                             const TDeviceUnit& mass_unit, const TDeviceUnit& force_unit) {
  const TSLRecord& command = table.GetCommand(command_index_);
  const TStrings& types = FCmdType->Items();
  // Looks for the definition whose "CmdName" is the record's type name. If none matches, the
  // former selection stays.
  for (int i = 0; i < types.Count(); ++i) {
    const auto* definition = static_cast<const TSLDictionary*>(types.Objects(i));
    if (definition->GetString("CmdName") == command.GetTypeName()) {
      SelectCommandIndex(i);
      break;
    }
  }
  if (command.Exists("Caption")) FCmdCaption->SetText(command.GetString("Caption"));
  ShowRawValue("Value", command, *FValueEdit, position_unit);
  ShowRawValue("ExtraPayload", command, *FPayloadEdit, mass_unit);
  // Speed is shown as the plain integer, as percent needs no conversion between unit systems.
  if (command.Exists("SpeedPercent"))
    FSpeedEdit->SetText(std::to_string(command.GetInteger("SpeedPercent")));
  ShowRawValue("MaxPressForce", command, *FMaxPressForceEdit, force_unit);
}

// Needs a selected type, since the captions are set just for buttons its layout lists; without one
// it does nothing.
void TCmdLineView::UpdateButtonCaptions(const TSLDictionary& texts) {
  const TSLArray* layout = RowLayoutOf(SelectedDefinition());
  if (!layout) return;
  for (int32_t i = 0; i < layout->GetCount(); ++i) {
    const std::string name = LayoutText(As<TSLDictionary>(layout->GetObjAtIndex(i)), "ParName");
    if (name == "GoButton") FGoButton->SetCaption(texts.GetString("GoButton"));
    if (name == "TeachButton") FEditButton->SetCaption(texts.GetString("TeachButton"));
  }
}

void TCmdLineView::SetKeyDownHandler(const TKeyEvent& handler) {
  for (TEdit* edit : {FCmdCaption, FValueEdit, FPayloadEdit, FSpeedEdit, FMaxPressForceEdit})
    edit->OnKeyDown = handler;
}

void TCmdLineView::SetExitHandler(const TNotifyEvent& handler) {
  for (TEdit* edit : {FCmdCaption, FValueEdit, FPayloadEdit, FSpeedEdit, FMaxPressForceEdit})
    edit->OnExit = handler;
}

void TCmdLineView::SetTypeChangeHandler(const TNotifyEvent& handler) {
  FCmdType->OnChange = handler;
}

void TCmdLineView::SetEditClickHandler(const TNotifyEvent& handler) {
  FEditButton->OnClick = handler;
}

// Unlike payload and speed, the value is returned even while its edit is hidden; the same holds
// for the press force.
void TCmdLineView::GetValueText(std::string& value, std::string& unit_text) const {
  PrintedTextWithUnit(*FValueEdit, *FValueUnit, false, value, unit_text);
}

void TCmdLineView::GetPayloadText(std::string& value, std::string& unit_text) const {
  PrintedTextWithUnit(*FPayloadEdit, *FPayloadUnit, true, value, unit_text);
}

void TCmdLineView::GetSpeedText(std::string& value, std::string& unit_text) const {
  PrintedTextWithUnit(*FSpeedEdit, *FSpeedUnit, true, value, unit_text);
}

void TCmdLineView::GetMaxPressForceText(std::string& value, std::string& unit_text) const {
  PrintedTextWithUnit(*FMaxPressForceEdit, *FMaxPressForceUnit, false, value, unit_text);
}

}  // namespace tav
