// The window's command rows: made at the first binding, showing the table's commands, taking the
// user's edits into the table and to the drive, teaching positions and marking the running row.
#include <cmath>
#include <exception>
#include <string>

#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "edition/forms/table/cmd_line_header.h"
#include "edition/forms/table/cmd_line_view.h"
#include "edition/forms/table/zeb_app_form.h"
#include "edition/forms/setup/zeb_teach_form.h"
#include "edition/limits/zeb_checks.h"
#include "edition/manager/zeb_manager.h"
#include "edition/service/zeb_service.h"
#include "edition/table/zeb_table.h"
#include "runtime/text/number_text.h"
#include "script/composites/sl_dictionary.h"
#include "script/composites/sl_record.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/keys.h"

namespace tav {

namespace {

constexpr int kRowControlHeight = 21;
// These numbers are passed to Unit() to find the device unit. In kRowFields 0 means no unit, so
// none of them may be 0.
constexpr int32_t kRowPositionUnit = 5;
constexpr int32_t kRowMassUnit = 8;
constexpr int32_t kRowForceUnit = 9;

// A value field of a row: the command's key, the device unit of its text (0: a plain integer)
// and the multiple the typed value is rounded to.
struct TRowField {
  TEdit* TCmdLineView::*edit;
  const char* key;
  int32_t unit;
  int64_t step;
};

// RowValueChanged chooses the limit check by key and treats every key it does not name as a press
// force, so a field added here needs its own branch there.
constexpr TRowField kRowFields[] = {
    {&TCmdLineView::FValueEdit, "Value", kRowPositionUnit, 100},
    {&TCmdLineView::FPayloadEdit, "ExtraPayload", kRowMassUnit, 1},
    {&TCmdLineView::FSpeedEdit, "SpeedPercent", 0, 1},
    {&TCmdLineView::FMaxPressForceEdit, "MaxPressForce", kRowForceUnit, 100},
};

// Rounds to the nearest multiple, halves away from zero: with step 100, 12349 gives 12300, 12350
// gives 12400 and -12350 gives -12400. The step must not be 0. The cast to double matters, since
// an integer division would cut off the remainder before llround sees it.
int64_t RoundTo(int64_t raw, int64_t step) {
  return static_cast<int64_t>(std::llround(static_cast<double>(raw) / step)) * step;
}

}  // namespace

// Makes one group of rows, with table indices from first to first + kRowsPerGroup - 1. Each call
// appends to rows_, which spans all groups, while the header follows only the rows made in this
// call.
void TZebAppForm::AddRows(TWinControl* parent, TCmdLineHeader& header, int32_t first,
                          int row_height) {
  std::vector<TCmdLineView*> page;
  for (int32_t i = first; i < first + kRowsPerGroup; ++i) {
    auto* row = new TCmdLineView(parent);
    row->SetRowHeight(row_height);
    row->SetControlHeight(kRowControlHeight);
    row->CenterControls();
    if (ZebManager) {
      for (int32_t d = 0; d < ZebManager->GetCommandCount(); ++d)
        row->AddCommand(ZebManager->GetCommand(d));
    }
    // This picks the first command type in the row's list, whereas the next call ties the row to
    // its table index. Both run before the handlers are set, so neither can reach RowChanged and
    // write to the drive.
    row->SelectCommandIndex(0);
    row->SetCommandIndex(i);
    row->SetKeyDownHandler([this](TComponent&, uint16_t& key, TShiftState) {
      if (key != VK_RETURN) return;
      key = 0;
      SetActiveControl(nullptr);
    });
    row->SetExitHandler([this](TComponent& sender) { RowChanged(sender); });
    row->SetTypeChangeHandler([this](TComponent& sender) { RowChanged(sender); });
    row->SetEditClickHandler([this, row](TComponent&) { TeachCmd(*row); });
    // Table indices start at 0 and the drive's command numbers at 1, hence the added one. The
    // index is read at the click, not when the row is made.
    row->FGoButton->OnClick = [this, row](TComponent&) { ExecCmd(row->CommandIndex() + 1); };
    rows_.push_back(row);
    page.push_back(row);
  }
  header.Follow(page);
}

void TZebAppForm::ShowEntries() {
  for (TCmdLineView* row : rows_) ShowEntry(*row);
  ApplyRowLayouts();
}

// The row is left as it is when one of the three units is missing or its index lies beyond the
// table's commands.
void TZebAppForm::ShowEntry(TCmdLineView& row) {
  const TDeviceUnit* position = Unit(kRowPositionUnit);
  const TDeviceUnit* mass = Unit(kRowMassUnit);
  const TDeviceUnit* force = Unit(kRowForceUnit);
  const TZebTable& table = service_->Table();
  if (position && mass && force && row.CommandIndex() < table.GetCommandCount())
    row.ShowEntry(table, *position, *mass, *force);
}

// Sets each row's fields according to edit_allowed_, which ChangeCtrlWord derives from the control
// word: 0x08 allows editing, 0x09 locks it. A missing unit gives an empty caption instead of
// stopping the layout.
void TZebAppForm::ApplyRowLayouts() {
  const TUnitSystem system = CurrentUnitSystem();
  const auto caption = [&](int32_t uuid) {
    const TDeviceUnit* unit = Unit(uuid);
    return unit ? unit->GetCaption(system) : std::string();
  };
  const std::string position = caption(kRowPositionUnit);
  const std::string mass = caption(kRowMassUnit);
  const std::string force = caption(kRowForceUnit);
  const int32_t count = service_->Table().GetCommandCount();
  // The try encloses the whole loop, so the first fault ends it and the rows after it keep their
  // former layout.
  try {
    for (TCmdLineView* row : rows_) {
      if (row->CommandIndex() < count) row->ApplyCommandLayout(edit_allowed_, position, mass, force);
    }
  } catch (const std::exception& error) {
    // A faulty command file would say so for every row: once is enough.
    MessageDlg(error.what(), mtError, mbOK);
  }
}

// Finds the row by ownership, so it works only for controls whose direct owner is the row; others
// give null and RowChanged ignores them.
TCmdLineView* TZebAppForm::RowOf(const TComponent& control) const {
  for (TCmdLineView* row : rows_) {
    if (control.Owner() == row) return row;
  }
  return nullptr;
}

// One handler serves the exits and type changes of all rows and tells the fields apart by the
// sender. Fields with limits go on to RowValueChanged; type and caption are stored here directly.
void TZebAppForm::RowChanged(TComponent& sender) {
  TCmdLineView* row = RowOf(sender);
  if (!service_ || !row) return;
  TZebTable& table = service_->Table();
  const int32_t index = row->CommandIndex();
  if (index >= table.GetCommandCount()) return;
  try {
    if (&sender == row->FCmdType) {
      ApplyRowLayouts();
      // The entry is redrawn and sent only when the table reports a stored type, so choosing the
      // same type again need not write to the drive.
      if (row->StoreCommandType(table)) {
        ShowEntry(*row);
        WriteRow(index);
      }
      return;
    }
    if (&sender == row->FCmdCaption) {
      const std::string caption = row->FCmdCaption->Text();
      if (caption == table.GetCommand(index).GetString("Caption")) return;
      table.SetCommandString(index, "Caption", caption);
      WriteRow(index);
      return;
    }
    for (const TRowField& field : kRowFields) {
      if (&sender == row->*field.edit) RowValueChanged(*row, *(row->*field.edit), field.key,
                                                       field.unit, field.step);
    }
  } catch (const std::exception& error) {
    MessageDlg(error.what(), mtError, mbOK);
    // Shows the table's entry again, so the row does not keep an edit that failed on the way.
    ShowEntry(*row);
  }
}

// The typed text is converted, compared with the stored raw value and checked before the table
// changes. Each early end after the conversion puts text from a raw value back into the edit, so
// unchecked input does not stay visible.
void TZebAppForm::RowValueChanged(TCmdLineView& row, TEdit& edit, const char* key, int32_t uuid,
                                  int64_t step) {
  TZebTable& table = service_->Table();
  const int32_t index = row.CommandIndex();
  const TSLRecord& command = table.GetCommand(index);
  // Not every command has every field; a key the record lacks is not added by leaving the edit.
  if (!command.Exists(key)) return;
  const int64_t old_raw = command.GetInteger(key);
  const TUnitSystem system = CurrentUnitSystem();
  const TDeviceUnit* unit = uuid ? Unit(uuid) : nullptr;
  if (uuid && !unit) return;
  const auto text_of = [&](int64_t raw) {
    return unit ? unit->RawToText(system, raw) : std::to_string(raw);
  };
  const std::string typed = edit.Text();
  int64_t raw = 0;
  try {
    // Fields with a unit are rounded to their step, while a plain one is rounded to a whole number
    // and ignores the step: a typed speed of 49.6 becomes 50.
    raw = unit ? RoundTo(unit->TextToRaw(typed, system), step) : std::llround(StrToFloat(typed));
  } catch (const std::exception& error) {
    MessageDlg(error.what(), mtError, mbOK);
    edit.SetText(text_of(old_raw));
    return;
  }
  if (raw == old_raw) {
    edit.SetText(text_of(raw));
    return;
  }
  if (!checks_) {  // the drive lacks what the checks need: the window said so when it bound
    edit.SetText(text_of(old_raw));
    return;
  }
  const TZebChecks& checks = *checks_;
  // The key is a char pointer, so it is made a string to compare the text and not the address. The
  // position check also gets the command's type name.
  const std::string refusal =
      std::string(key) == "Value"          ? checks.CheckPosition(command.GetTypeName(), raw)
      : std::string(key) == "ExtraPayload" ? checks.CheckExtraPayload(raw)
      : std::string(key) == "SpeedPercent" ? TZebChecks::CheckSpeedPercent(raw)
                                           : checks.CheckPressForce(raw);
  if (!refusal.empty()) {
    MessageDlg(refusal, mtWarning, mbOK);
    edit.SetText(text_of(old_raw));
    edit.SetFocus();
    edit.SelectAll();
    return;
  }
  // The table comes first because WriteRow sends the record it finds there, not the value from the
  // edit.
  table.SetCommandInteger(index, key, raw);
  edit.SetText(text_of(raw));
  WriteRow(index);
}

// Takes the table index and sends the entry under the number one higher, so index 0 is command 1.
// The warning needs both an undelivered row and a lost drive.
void TZebAppForm::WriteRow(int32_t index) {
  service_->WriteEntry(service_->Table().GetCommand(index), index + 1);
  // Refused while the drive is lost: the row keeps the edit, marked as not written.
  if (service_->Undelivered().contains(index + 1) && service_->DriveLost()) {
    MarkRows();
    Refused("DriveLostMsg");
  }
}

// Teaching needs PC control and a homed drive, as a start does, but accepts controller state 2
// besides 8.
void TZebAppForm::TeachCmd(TCmdLineView& row) {
  if (!service_ || !texts_) return;
  if (!(service_->ControlWord & 0x08)) {
    Refused("NoPCIntfMsg");
    return;
  }
  if (!service_->Homed()) {
    Refused("NotHomedMsg");
    return;
  }
  if (service_->ControllerState != 2 && service_->ControllerState != 8) {
    Refused("NotTeachMsg");
    return;
  }
  TeachForm->Setup(*service_, *texts_);
  const int result = TeachForm->ShowModal();
  // The control word may have changed while the dialog was open, so the check box is matched to it
  // even when the user cancelled.
  EnableChk->SetChecked(service_->ControlWord & 0x01);
  const TDeviceUnit* position = Unit(kRowPositionUnit);
  TZebTable& table = service_->Table();
  const int32_t index = row.CommandIndex();
  if (result != mrOk || !position || index >= table.GetCommandCount()) return;
  std::string value;
  std::string unit_caption;
  service_->GetDemandPosText(value, unit_caption);
  row.FValueEdit->SetText(value);
  // The position arrives as text in the current unit system, so it must be converted back with
  // that same system to get the raw value for the table.
  table.SetCommandInteger(index, "Value", position->TextToRaw(value, CurrentUnitSystem()));
  WriteRow(index);
}

// ActualCmd counts from 1, and values outside 1 to 0x7FFE name no row, so all rows then return to
// the default colour.
void TZebAppForm::ColourRunningRow() {
  const TZebService& zeb = *service_;
  const int32_t running = zeb.ActualCmd;
  const bool known = running >= 1 && running < 0x7FFF;
  // The page turns only when the command changes; otherwise each update would pull the user back
  // from another page being looked at.
  if (known && zeb.ActualCmd != zeb.PrevCmd) {
    // Taking one off first keeps the last command of a group on its own page: command
    // kRowsPerGroup gives group 0 and the next one group 1.
    const size_t group = (running - 1) / kRowsPerGroup;
    if (group < group_pages_.size()) CmdGroupPageControl->SetActivePage(group_pages_[group]);
  }
  for (TCmdLineView* row : rows_) {
    const bool is_running = known && row->CommandIndex() == running - 1;
    // The current row has the running colour while the command is active and turns silver once it
    // is not, so the last command stays recognisable.
    const TColor colour = !is_running ? clDefault : zeb.CommandActive() ? kRunningColor : clSilver;
    row->LeftPanel->SetColor(colour);
    row->RightPanel->SetColor(colour);
  }
}

}  // namespace tav
