// The control panel's activation, its motion command's list and editors, and the user's clicks.
#include <exception>
#include <utility>

#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "device/devices/device.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/properties/property_window.h"
#include "device/views/application_view.h"
#include "drive/control_panel/control_panel_manager.h"
#include "drive/control_panel/control_panel_service.h"
#include "drive/control_panel/motion_cmd.h"
#include "drive/control_panel/motion_value_reader.h"
#include "drive/forms/control_panel_form.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/keys.h"

namespace tav {

TImageList* TControlPanelForm::Images() const { return link_.Images(); }

// Without a service the answer is false, which holds before the first activation and after a
// deactivation.
bool TControlPanelForm::CanWrite() const { return service_ && service_->CanWrite(); }

int32_t TControlPanelForm::UserLevel() const { return device_ ? device_->GetUserLevel() : 0; }

void TControlPanelForm::ShowInInspector(TPropertyObject& object, TPropertyList& list) {
  if (PropertyInspector) PropertyInspector->ShowProperties(object, list);
}

void TControlPanelForm::Activated() {
  service_ = link_.Data<TControlPanelService>();
  // Without such data service_ stays null, which the request handlers below take as nothing to do.
  if (!service_) return;
  device_ = &service_->Device();
  // The images were created without a list and get the link's here. This walk reaches those the
  // form owns; the IO lines' pictures are set through the lines themselves.
  for (int i = 0; i < ComponentCount(); ++i) {
    if (auto* image = dynamic_cast<TImage*>(Components(i))) image->SetImages(Images());
  }
  for (const auto& force_line : force_lines_) {
    for (TImage* image : {force_line->ForceMask, force_line->ForceValue, force_line->ActualValue}) {
      image->SetImages(Images());
    }
  }
  link_.InspectWhileActive(*service_);
  client_.Connect(service_->Provider());
  // The three steps from here read service_ without testing it, so they must stay behind the check
  // above. They run before Refresh() so that it finds the lists and captions filled.
  FillCategoryCombo();
  SetBitCaptions();
  PlaceForceLines();
  Refresh();
}

void TControlPanelForm::Deactivated() {
  if (client_.IsConnected()) Panel->SetVisible(false);
  // From here on a click or an edit that needs the service does nothing.
  service_ = nullptr;
}

void TControlPanelForm::SetBitCaptions() {
  for (int bit = 0; bit < kBits; ++bit) {
    const std::string number = std::to_string(bit) + ": ";
    CtrlFlagCaption[bit]->SetCaption(number + service_->GetControlBitName(bit));
    StatusFlagCaption[bit]->SetCaption(number + service_->GetStatusBitName(bit));
    WarnFlagCaptionLbl[bit]->SetCaption(number + service_->GetWarnBitName(bit));
    // The dots start where the caption's text ends, so they can be placed only after the captions
    // were set.
    PlaceLeader(*control_leaders_[bit], *CtrlFlagCaption[bit], *CtrlFlag[bit]);
    PlaceLeader(*status_leaders_[bit], *StatusFlagCaption[bit], *StatFlag[bit]);
    PlaceLeader(*warn_leaders_[bit], *WarnFlagCaptionLbl[bit], *WarnFlag[bit]);
  }
}

void TControlPanelForm::PlaceForceLines() {
  // A type that matches neither branch leaves the lines where CreateForceLines() or an earlier
  // activation put them.
  const int64_t type = service_->GetHardwareType();
  for (int line = 0; line < static_cast<int>(force_lines_.size()); ++line) {
    TForceLine& force_line = *force_lines_[static_cast<size_t>(line)];
    if (type == 2 || type == 4 || type == 32 || ((type == 16 || type == 17) && line < 6)) {
      PlaceForceLine(force_line, 40 + kForceLinePitch * line);
    } else if (type == 16 || type == 17) {
      PlaceForceLine(force_line, 60 + kForceLinePitch * line);  // a gap between inputs and outputs
    }
  }
}

void TControlPanelForm::PlaceForceLine(TForceLine& line, int top) const {
  // The height is the distance between two scaled tops, not Y(16), so that rounding leaves neither
  // gap nor overlap. At 100 dpi Y(16) is 17, yet the tops 40 and 56 become 42 and 58, only 16
  // apart.
  line.SetPosition(Y(top), 3, Y(top + kForceLinePitch) - Y(top));
}

// ---- the command's category, command and count ----

namespace {
// The texts from these lengths on are more than the lists show.
constexpr size_t kLongCategory = 51;
constexpr size_t kLongCommand = 79;
}  // namespace

void TControlPanelForm::FillCategoryCombo() {
  const TMotionCmdCatalogue& catalogue = service_->Catalogue();
  TStrings& items = CategoryCombo->Items();
  // Filled again in the catalogue's order, so that an item's index is the category's index.
  items.Clear();
  for (int32_t i = 0; i < catalogue.GetCategoryCount(); ++i) items.Add(catalogue.GetCategoryName(i));
  CategoryCombo->SetItemIndex(service_->CurrentCategory());
  HintLongText(*CategoryCombo, kLongCategory);
  // The commands have to be listed before the selected index is set, since it counts within this
  // category's list.
  FillCmdCombo(service_->CurrentCategory());
  CmdCombo->SetItemIndex(service_->SelectedIndex());
  HintLongText(*CmdCombo, kLongCommand);
}

void TControlPanelForm::FillCmdCombo(int category) {
  const TMotionCmdCatalogue& catalogue = service_->Catalogue();
  const std::vector<TMotionCmd*>* commands = catalogue.GetCategory(category);
  TStrings& items = CmdCombo->Items();
  // A category the catalogue does not know gives a null list, which counts as empty and removes
  // all items.
  const int count = commands ? static_cast<int>(commands->size()) : 0;
  for (int i = 0; i < count; ++i) {
    TMotionCmd* command = (*commands)[static_cast<size_t>(i)];
    const std::string text = command->Name + " (" + catalogue.GetHeaderText(*command) + ")";
    // Items are overwritten in place instead of cleared. Going from 12 commands to 5 rewrites the
    // first five, and the loop below then deletes the last seven from the end.
    if (i < items.Count()) {
      items.SetString(i, text);
      items.SetObject(i, command);
    } else {
      items.AddObject(text, command);
    }
  }
  while (items.Count() > count) items.Delete(items.Count() - 1);
}

void TControlPanelForm::CategoryComboChanged() {
  const int index = CategoryCombo->ItemIndex();
  // Choosing the category that is already current asks nothing of the service.
  if (!service_ || index == service_->CurrentCategory()) return;
  // Filled before the service is told. Afterwards the combo and the service agree on the category,
  // so RefreshCommandList() would see no reason to fill the list.
  FillCmdCombo(index);
  service_->SelectCategory(index);
  SetObjPropEditorForComboCmd(service_->SelectedIndex());
}

void TControlPanelForm::CmdComboChanged() {
  const int index = CmdCombo->ItemIndex();
  if (!service_ || index == service_->SelectedIndex()) return;
  service_->SelectCommand(index);
  SetObjPropEditorForComboCmd(index);
}

void TControlPanelForm::CountNibbleComboChange() {
  const int index = CountNibbleCombo->ItemIndex();
  // The count is the header's lowest four bits: for a header of 0x0113 it is 3. An index equal to
  // it is not sent again, and -1, no choice, is ignored.
  if (service_ && index >= 0 && static_cast<int>(service_->Header() & 0x0F) != index) {
    service_->SetCountNibble(static_cast<uint32_t>(index));
  }
}

void TControlPanelForm::SetObjPropEditorForComboCmd(int index) {
  if (!PropertyInspector || index < 0 || index >= CmdCombo->Items().Count()) return;
  // The cast relies on FillCmdCombo(), which stores a TMotionCmd pointer with each item.
  auto* command = static_cast<TMotionCmd*>(CmdCombo->Items().Objects(index));
  // Properties already on show are left alone, so moving between the combos and the list does not
  // load them anew.
  if (command && !PropertyInspector->IsShowing(&command->Properties())) {
    PropertyInspector->ShowProperties(*command, command->Properties());
  }
}

// ---- the command list ----

void TControlPanelForm::RefreshCommandList() {
  // While the user has the category list open nothing is refreshed, the parameter rows included.
  // An open command or count list holds back just its own selection, so that an update does not
  // change it under the user's hand.
  if (CategoryCombo->DroppedDown()) return;
  if (CategoryCombo->ItemIndex() != service_->CurrentCategory()) {
    CategoryCombo->SetItemIndex(service_->CurrentCategory());
    HintLongText(*CategoryCombo, kLongCategory);
    FillCmdCombo(service_->CurrentCategory());
  }
  if (!CmdCombo->DroppedDown()) {
    CmdCombo->SetItemIndex(service_->SelectedIndex());
    HintLongText(*CmdCombo, kLongCommand);
  }
  if (!CountNibbleCombo->DroppedDown()) {
    CountNibbleCombo->SetItemIndex(static_cast<int>(service_->Header() & 0x0F));
  }
  // Rebuilding hides the editors and clears the rows, so it is done only when the content has
  // changed.
  if (CommandListDiffers()) RebuildCommandList();
}

bool TControlPanelForm::CommandListDiffers() const {
  const std::vector<TMotionCmdParValue>& values = service_->ParameterValues();
  // The extra row is the header's. Checking the count first also makes sure that every row read
  // below exists.
  if (CmdListView->Count() != static_cast<int>(values.size()) + 1) return true;
  const auto dec = [this](int row) { return CmdListView->Item(row)->SubItem(ccDec); };
  // The decimal text stands for all three value cells, as the scaled and hexadecimal ones are made
  // from the same number.
  if (dec(0) != std::to_string(service_->Header())) return true;
  for (size_t n = 0; n < values.size(); ++n) {
    const int row = static_cast<int>(n) + 1;
    if (CmdListView->Item(row)->SubItem(ccDescription) != values[n].Definition->Name ||
        dec(row) != std::to_string(values[n].Value)) {
      return true;
    }
  }
  return false;
}

void TControlPanelForm::RebuildCommandList() {
  // Hidden before the rows go, so that no editor stays over a cell that no longer exists.
  for (TEdit* editor : {ScaledValEdt, IntValDecEdt, IntValHexEdt}) editor->SetVisible(false);
  const std::vector<TMotionCmdParValue>& values = service_->ParameterValues();
  CmdListView->BeginUpdate();
  CmdListView->Clear();
  TListItem* row = CmdListView->Add();
  row->SetCaption("Header");
  row->AddSubItem("0");
  row->AddSubItem(service_->GetHeaderCaption());
  // ValueTexts() gives scaled, decimal and hexadecimal in the order of the columns, so the
  // sub-items follow TCmdColumn.
  for (const std::string& text : ValueTexts(0)) row->AddSubItem(text);
  for (size_t n = 0; n < values.size(); ++n) {
    const TMotionCmdPar& definition = *values[n].Definition;
    row = CmdListView->Add();
    row->SetCaption(std::to_string(n + 1) + ". Par");
    row->AddSubItem(std::to_string(definition.ByteOffset));
    row->AddSubItem(definition.Name);
    for (const std::string& text : ValueTexts(static_cast<int>(n) + 1)) row->AddSubItem(text);
  }
  CmdListView->EndUpdate();
}

std::array<std::string, 3> TControlPanelForm::ValueTexts(int row) const {
  const std::vector<TMotionCmdParValue>& values = service_->ParameterValues();
  if (row == 0) {
    // The first parameter's offset tells how long the header is: at byte 2, or with no parameters,
    // it is shown as 16 bits wide, otherwise as 32.
    const bool short_header = values.empty() || values.front().Definition->ByteOffset == 2;
    const std::string header = std::to_string(service_->Header());
    return {header, header,
            TControlPanelManager::ValueToHexText(short_header ? mpUInt16 : mpUInt32,
                                                 service_->Header())};
  }
  // Row 1 is parameter 0, because the header takes row 0. A row past the last parameter makes at()
  // throw.
  const TMotionCmdParValue& value = values.at(static_cast<size_t>(row - 1));
  return {ScaledText(value.Definition->UnitUPID, value.Value), std::to_string(value.Value),
          TControlPanelManager::ValueToHexText(value.Definition->ParType, value.Value)};
}

std::string TControlPanelForm::ScaledText(int32_t unit_code, int64_t value) const {
  // Used when the service has no display unit for the code. It lives as long as the reference to
  // it below.
  const TDeviceUnit plain;
  const TDeviceUnit* unit = service_->GetDisplayUnit(unit_code);
  const TDeviceUnit& used = unit ? *unit : plain;
  const TUnitSystem system = CurrentUnitSystem();
  // The unit converts raw values, so the parameter's value is first multiplied by the service's
  // scale for this unit code.
  return used.RawToText(system, value * service_->GetScaleValue(unit_code)) + " " +
         used.GetCaption(system);
}

// ---- editing a row ----

void TControlPanelForm::SelectCmdItem(int row) {
  // Stored first, as both calls below work on selected_row_.
  selected_row_ = row;
  ShowRowTexts();
  PlaceRowEditors();
}

// Over the row's value cells, as wide as their columns show, while the row shows, so that an
// entry goes to the row in sight.
void TControlPanelForm::PlaceRowEditors() {
  const std::pair<TEdit*, int> editors[] = {
      {ScaledValEdt, ccScaled}, {IntValDecEdt, ccDec}, {IntValHexEdt, ccHex}};
  for (const auto& [editor, column] : editors) {
    // The row's caption is the list's first column, so a sub-item's column is one further on.
    const std::optional<TRect> cell = CmdListView->ItemRect(selected_row_, column + 1);
    if (cell) {
      // The cell is given relative to the list, while the editors are placed on the panel around
      // it, so the list's own position is added. The editor keeps its height.
      editor->SetBounds(CmdListView->Left() + cell->Left, CmdListView->Top() + cell->Top,
                        cell->Width(), editor->Height());
    }
    // Without a visible cell the editor is hidden and keeps its old bounds.
    editor->SetVisible(cell.has_value());
  }
}

void TControlPanelForm::ShowRowTexts() {
  // A rebuild can leave fewer rows than selected_row_ expects, and -1 means that no row was chosen
  // yet.
  if (selected_row_ < 0 || selected_row_ >= CmdListView->Count()) return;
  const TListItem& row = *CmdListView->Item(selected_row_);
  ShowInEditors({row.SubItem(ccScaled), row.SubItem(ccDec), row.SubItem(ccHex)});
}

void TControlPanelForm::ShowInEditors(const std::array<std::string, 3>& texts) {
  ScaledValEdt->SetText(texts[0]);
  IntValDecEdt->SetText(texts[1]);
  IntValHexEdt->SetText(texts[2]);
}

void TControlPanelForm::ValEdtEnter(TEdit& editor) {
  editor.SetColor(clWhite);
  for (TEdit* other : {ScaledValEdt, IntValDecEdt, IntValHexEdt}) {
    // Only the editor in use stays, since the other two would still show the old value while the
    // user types.
    if (other != &editor) other->SetVisible(false);
  }
}

bool TControlPanelForm::ValEdtExit(TEdit& editor) {
  editor.SetColor(clDefault);
  // All three come back before anything is checked, so a refused entry does not leave them hidden.
  for (TEdit* other : {ScaledValEdt, IntValDecEdt, IntValHexEdt}) other->SetVisible(true);
  if (!service_ || selected_row_ < 0 || selected_row_ >= CmdListView->Count()) return false;
  try {
    // Both the reading and the service may throw. The message is then shown and the editors go
    // back to the list's texts.
    ApplyRowValue(ReadEditor(editor));
    // The list shows the new value only at the next refresh.
    ShowInEditors(ValueTexts(selected_row_));
    return true;
  } catch (const std::exception& error) {
    MessageDlg(error.what(), mtError, mbOK);
    // The list still holds the value from before the entry, which makes it the source to restore
    // from.
    ShowRowTexts();
    return false;
  }
}

int64_t TControlPanelForm::ReadEditor(const TEdit& editor) const {
  const bool header = selected_row_ == 0;
  // Row 0 has no parameter definition, so each later use of the pointer is guarded by the header
  // flag.
  const TMotionCmdPar* definition =
      header ? nullptr
             : service_->ParameterValues().at(static_cast<size_t>(selected_row_ - 1)).Definition;
  const int32_t type = header ? mpUInt16 : definition->ParType;
  // The editor is told by its address, which decides how its text is read: decimal, hexadecimal
  // or, for the one left, scaled with the unit.
  if (&editor == IntValDecEdt) return TMotionValueReader::ReadDec(editor.Text(), type);
  if (&editor == IntValHexEdt) return TMotionValueReader::ReadHex(editor.Text(), type);
  const int32_t unit_code = header ? 0 : definition->UnitUPID;
  return TMotionValueReader::ReadScaled(editor.Text(), type, service_->GetDisplayUnit(unit_code),
                                        service_->GetScaleValue(unit_code));
}

void TControlPanelForm::ApplyRowValue(int64_t value) {
  if (selected_row_ == 0) {
    // The inspector is then pointed at the command the service has selected, in case the new
    // header changed it.
    service_->SetHeader(static_cast<uint32_t>(value));
    SetObjPropEditorForComboCmd(service_->SelectedIndex());
  } else {
    service_->SetParameterValue(selected_row_ - 1, value);
  }
}

void TControlPanelForm::ValEdtKeyDown(uint16_t& key) {
  // The old texts are put back before the focus moves. Leaving the editor runs ValEdtExit(), which
  // then reads them instead of the abandoned entry.
  if (key == VK_ESCAPE) ShowRowTexts();
  if (key == VK_RETURN || key == VK_ESCAPE) CmdListView->SetFocus();
}

// ---- the user's clicks ----

void TControlPanelForm::CtrlFixCopyMaskUnCheckedClick(int bit) {
  // Each handler is named after the image clicked, so "UnChecked" switches on and "Checked"
  // switches off. The handlers only ask the service and do not change the images themselves.
  if (service_) service_->EnableOverride(bit);
}
void TControlPanelForm::CtrlFixCopyMaskCheckedClick(int bit) {
  if (service_) service_->DisableOverride(bit);
}
void TControlPanelForm::CtrlFixUnCheckedClick(int bit) {
  if (service_) service_->SetOverrideValueBit(bit);
}
void TControlPanelForm::CtrlFixCheckedClick(int bit) {
  if (service_) service_->ClearOverrideValueBit(bit);
}
void TControlPanelForm::PCCmdIntfUnCheckedClick() {
  if (service_) service_->EnablePCInterface();
}
void TControlPanelForm::PCCmdIntfCheckedClick() {
  if (service_) service_->DisablePCInterface();
}
void TControlPanelForm::AutoIncUnCheckedClick() {
  if (service_) service_->SetAutoIncrementOn();
}
void TControlPanelForm::AutIncCheckedClick() {
  if (service_) service_->SetAutoIncrementOff();
}
void TControlPanelForm::SendCmdBtnClick() {
  if (service_) service_->SendCommand();
}
void TControlPanelForm::ReadCmdBtnClick() {
  if (service_) service_->ReadCommand();
}

void TControlPanelForm::IncrementClick(int64_t position_step) {
  if (!service_) return;
  // The command has to be set up with the step before it is sent.
  service_->SetIncrementCommand(position_step);
  service_->SendIncrementCommand();
}

void TControlPanelForm::ForceMaskClick(int line) {
  // Lines whose label contains "X4.12" cannot be forced from here; ForceValueClick() leaves out
  // the same ones.
  if (service_ && service_->GetIOLineLabel(line).find("X4.12") == std::string::npos) {
    service_->ToggleForceMask(line);
  }
}

void TControlPanelForm::ForceValueClick(int line) {
  if (service_ && service_->GetIOLineLabel(line).find("X4.12") == std::string::npos) {
    service_->ToggleForceValue(line);
  }
}

void TControlPanelForm::WarnIcoClick() {
  TWarning* warning = service_ ? service_->GetFirstWarning() : nullptr;
  if (warning) ShowInInspector(*warning, warning->Properties());
}

void TControlPanelForm::ErrorIcoClick() {
  if (service_) ShowInInspector(service_->LoggedError(), service_->LoggedError().Properties());
}

void TControlPanelForm::HelpIcoClick() {
  // The warning comes first if both icons are visible. The object is handed to the inspector
  // before its window is shown.
  if (WarnIco->Visible()) {
    WarnIcoClick();
  } else if (ErrorIco->Visible()) {
    ErrorIcoClick();
  }
  if (PropertyInspector) PropertyInspector->Show();
}

void TControlPanelForm::CmdHelpIcoClick() {
  // Entering the combo runs its OnEnter handler, which loads the selected command's properties
  // into the inspector.
  CmdCombo->SetFocus();
  if (PropertyInspector) PropertyInspector->Show();
}

// ---- folding the columns ----

namespace {

// "<<" halves the panel's width (rounded up), ">>" doubles it again; the hint tells which
// information the button shows or hides.
void FoldPanel(TPanel& button, TPanel& panel, const std::string& information) {
  // The button's caption is the only record of the state, so it is read before it is changed.
  const bool fold = button.Caption() == "<<";
  button.SetCaption(fold ? ">>" : "<<");
  button.SetHint((fold ? "Show " : "Hide ") + information);
  // A width of 470 folds to 235 and unfolds to 470 again. An odd width comes back one wider, as
  // 471 becomes 236 and then 472.
  panel.SetWidth(fold ? (panel.Width() + 1) / 2 : panel.Width() * 2);
  // Moved after the panel got its new width, or the button would end up outside the folded column.
  button.SetBounds(panel.Width() - 30, button.Top(), button.Width(), button.Height());
}

}  // namespace

void TControlPanelForm::LeftPanelSizeBtnClick() {
  FoldPanel(*LeftPanelSizeBtn, *PanelLeft, kLeftPanelInformation);  // the IO panel follows
}

void TControlPanelForm::MiddlePanelSizeBtnClick() {
  // The monitoring column fills the rest of the row, so it takes over the width given up here.
  FoldPanel(*MiddlePanelSizeBtn, *PanelMiddle, kMiddlePanelInformation);
}

}  // namespace tav
