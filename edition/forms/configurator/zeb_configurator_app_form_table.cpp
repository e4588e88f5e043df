// The command table of the configurator window: its rows, the command page of the selected entry
// and the edits of entries.
#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "edition/configurator/zeb_configurator_service.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "ui/keys.h"

namespace tav {

namespace {
constexpr int kTableColumns = 10;  // "Name", "Type", "Par 1" to "Par 8"
}  // namespace

// Adds the rows in entry order, so the row at index i belongs to entry i + 1; the marker and the
// selection rely on this. Each row also keeps a pointer to its entry in Data, so the entries must
// stay alive as long as the rows. The "Name", "Type" and "Par" texts are placeholders that
// UpdateRow overwrites.
void TZebConfiguratorAppForm::FillTable() {
  ListView->BeginUpdate();
  ListView->Clear();
  for (int32_t number = 1; number <= service_->GetEntryCount(); ++number) {
    TListItem* row = ListView->Add();
    row->SetCaption(std::to_string(number));
    row->SetSubItem(0, "Name");
    row->SetSubItem(1, "Type");
    for (int column = 1; column <= 8; ++column) {
      row->SetSubItem(column + 1, "Par" + std::to_string(column));
    }
    row->Data = service_->GetEntry(number);
  }
  ListView->EndUpdate();
  // The selection went with the old rows. The three fields are reset together, and before the call
  // that builds the command page from them.
  selected_number_ = 0;
  several_selected_ = false;
  selected_entry_ = nullptr;
  UpdateCommandSelection();
}

// An undefined entry has no command to ask for captions or parameters, so its ten cells are
// blanked and only the number in the row's caption remains.
void TZebConfiguratorAppForm::UpdateRow(TListItem& row) {
  const auto* entry = static_cast<const TZebTableEntry*>(row.Data);
  if (!entry || !entry->IsDefined()) {
    for (int column = 0; column < kTableColumns; ++column) row.SetSubItem(column, "");
    return;
  }
  row.SetSubItem(0, entry->Name());
  row.SetSubItem(1, entry->Command()->GetCaption());
  for (int column = 2; column < kTableColumns; ++column) {
    // Cell 2 shows parameter 0 and cell 9 parameter 7. A command with three parameters fills cells
    // 2 to 4; cells 5 to 9 are emptied so that nothing of an earlier command remains.
    const int32_t index = column - 2;
    row.SetSubItem(column, index < entry->Command()->ParameterCount()
                               ? entry->GetParameterCellText(index)
                               : "");
  }
}

// Redraws the rows whose entries report a change. The flag is only read here, not cleared.
void TZebConfiguratorAppForm::UpdateModifiedRows() {
  for (int index = 0; index < ListView->Count(); ++index) {
    TListItem& row = *ListView->Item(index);
    const auto* entry = static_cast<const TZebTableEntry*>(row.Data);
    if (!entry || !entry->Modified()) continue;
    UpdateRow(row);
    // The command page shows the same entry as the row and would otherwise keep its old values.
    if (entry == selected_entry_) UpdateCommandPage();
  }
}

// Puts the image on the row of the command the drive is executing and removes it from the others.
// The number 0 means no row, and is also used while the drive is not configured, not running or
// not homed.
void TZebConfiguratorAppForm::UpdateActualCommandMarker() {
  const TZebLiveData& live = service_->LiveData();
  const int64_t actual =
      Configured() && Running() && live.IsHomed() ? live.ActualCommand() : 0;
  for (int index = 0; index < ListView->Count(); ++index) {
    TListItem& row = *ListView->Item(index);
    int image = -1;
    if (actual != 0 && index + 1 == actual) {
      // A row gets the in-position image only if it already carries one of the two images. A
      // command that has just become active therefore shows as moving for at least one update,
      // even if the in-target flag is already set.
      const bool marked =
          row.ImageIndex() == kMovingImage || row.ImageIndex() == kInPositionImage;
      image = live.InTargetPosition() && marked ? kInPositionImage : kMovingImage;
    }
    if (row.ImageIndex() != image) row.SetImageIndex(image);
  }
}

void TZebConfiguratorAppForm::SelectTableEntry() {
  if (!service_) return;
  const TListItem* first = ListView->Selected();
  if (first) {
    selected_number_ = first->Index() + 1;
    several_selected_ = ListView->SelCount() > 1;
    // With several rows selected the number is still that of the first, but the entry is null, so
    // the page, the start button and the edits have nothing to act on.
    selected_entry_ = several_selected_ ? nullptr : service_->GetEntry(selected_number_);
  } else {
    selected_number_ = 0;
    several_selected_ = false;
    selected_entry_ = nullptr;
  }
  UpdateCommandSelection();
  Setting->SetActivePage(CmdTabSheet);
}

void TZebConfiguratorAppForm::UpdateCommandSelection() {
  const bool one = selected_number_ != 0 && !several_selected_;
  CommandIDEdt->SetText(one ? std::to_string(selected_number_) : "");
  CommandIDSelLbl->SetVisible(!one);
  for (TControl* control : std::initializer_list<TControl*>{CommandNameLbl, CommandNameEdt,
                                                            CommandTypeLbl, CommandTypeCbo}) {
    control->SetVisible(one);
  }
  if (one) {
    // Cleared first because UpdateCommandPage returns without touching the type box when the entry
    // is undefined; it would go on showing the type of the entry selected before.
    CommandTypeCbo->SetItemIndex(-1);
    UpdateCommandPage();
  } else {
    ShowCommandRows(0);
  }
  UpdateCommandStartButton();
}

// Shows the first count parameter rows and hides the rest; 0 hides them all.
void TZebConfiguratorAppForm::ShowCommandRows(int count) {
  for (int row = 0; row < kPageRows; ++row) {
    for (TControl* control :
         std::initializer_list<TControl*>{ParLbl[row], ParEdt[row], ParUnitLbl[row]}) {
      control->SetVisible(row < count);
    }
  }
}

// For an undefined entry the name and the parameters are hidden, but the type box is left alone,
// so that a command can be chosen for it.
void TZebConfiguratorAppForm::UpdateCommandPage() {
  const TZebTableEntry* entry = selected_entry_;
  if (!entry || !entry->IsDefined()) {
    CommandNameLbl->SetVisible(false);
    CommandNameEdt->SetVisible(false);
    ShowCommandRows(0);
    return;
  }
  CommandNameLbl->SetVisible(true);
  CommandNameEdt->SetVisible(true);
  CommandNameEdt->SetText(entry->Name());
  const TZebMotionCmd* command = entry->Command();
  CommandTypeCbo->SetItemIndex(CommandTypeCbo->Items().IndexOfObject(command));
  // The page has kPageRows rows of controls; the limit keeps the loop within their arrays if a
  // command has more parameters.
  const int count = std::min<int>(command->ParameterCount(), kPageRows);
  for (int row = 0; row < count; ++row) {
    const TZebMotionCmdPar& parameter = command->Parameter(row);
    ParLbl[row]->SetCaption(parameter.GetCaption() + ":");
    ParEdt[row]->SetText(entry->GetParameterText(row));
    const TDeviceUnit* unit = service_->GetUnit(parameter.UnitNumber());
    ParUnitLbl[row]->SetCaption(unit ? unit->GetCaption(CurrentUnitSystem()) : "");
  }
  ShowCommandRows(count);
}

// The button is visible for exactly one defined entry while running, and enabled only if the drive
// can also move.
void TZebConfiguratorAppForm::UpdateCommandStartButton() {
  const bool one_defined = selected_entry_ && selected_entry_->IsDefined();
  CmdStartBtn->SetVisible(Running() && one_defined);
  CmdStartBtn->SetEnabled(Running() && one_defined && CanMove());
}

// An edit the service refuses (the one before is still written, the drive is lost) shows the
// entry as it is again.
void TZebConfiguratorAppForm::CommandTypeCboChange() {
  if (!selected_entry_) return;
  if (!service_->BeginEdit()) {
    UpdateCommandPage();
    return;
  }
  // No item selected, or an item without a command object, counts as "no command" and makes the
  // entry undefined.
  const int index = CommandTypeCbo->ItemIndex();
  const auto* chosen =
      index < 0 ? nullptr : static_cast<const TZebMotionCmd*>(CommandTypeCbo->Items().Objects(index));
  if (!chosen) {
    selected_entry_->SetCommand(nullptr);
    ShowCommandRows(0);
  } else if (chosen != selected_entry_->Command()) {
    selected_entry_->SetCommand(chosen);
    // The rows still carry the old command's labels and values, so they are hidden until
    // UpdateCommandPage fills them for the new one.
    ShowCommandRows(0);
  }
  // Every path after a successful BeginEdit ends in a download request, even when the same type
  // was chosen again.
  service_->RequestDownload();
}

void TZebConfiguratorAppForm::CommandNameEdtExit() {
  // An unchanged name returns before BeginEdit, so merely passing through the field starts no
  // edit.
  if (!selected_entry_ || selected_entry_->Name() == CommandNameEdt->Text()) return;
  if (!service_->BeginEdit()) {
    CommandNameEdt->SetText(selected_entry_->Name());
    return;
  }
  selected_entry_->SetName(CommandNameEdt->Text());
  service_->RequestDownload();
}

void TZebConfiguratorAppForm::ParEdtExit(int row) {
  if (!selected_entry_ || !selected_entry_->IsDefined()) return;
  TEdit& edit = *ParEdt[row];
  // The order matters: BeginEdit is asked only when the text differs.
  if (edit.Text() != selected_entry_->GetParameterText(row) && service_->BeginEdit()) {
    selected_entry_->SetParameterText(row, edit.Text(), service_->PositionLimits());
    service_->RequestDownload();
  }
  // Runs in every case: it brings back the old value after a refused edit and shows an accepted
  // one as the entry formats it.
  edit.SetText(selected_entry_->GetParameterText(row));
}

void TZebConfiguratorAppForm::DeleteEntryActExecute() {
  // BeginEdit is called last, so no edit is opened when nothing is selected. One edit and one
  // download then cover all selected rows.
  if (!service_ || ListView->SelCount() == 0 || !service_->BeginEdit()) return;
  for (int index = 0; index < ListView->Count(); ++index) {
    TListItem& row = *ListView->Item(index);
    auto* entry = static_cast<TZebTableEntry*>(row.Data);
    if (row.Selected() && entry && entry->IsDefined()) entry->Clear();
  }
  service_->RequestDownload();
}

void TZebConfiguratorAppForm::EditBoxKeyPress(char& key) {
  if (key != '\r') return;
  // Clearing the key keeps the Enter character from being processed further by the edit box.
  key = 0;
  SetActiveControl(nullptr);  // leaving the edit applies it
}

}  // namespace tav
