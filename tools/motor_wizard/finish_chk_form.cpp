/*
 * Lists the wizard's pending changes and, on OK, copies the recommendation into the value to write
 * for the rows left checked. The constructor lays out the form with provisional texts; Fill must
 * run before each showing, as it sets the texts and ties every row to its wizard parameter through
 * a raw pointer. Button3Click follows those pointers, so the manager's parameters must stay alive
 * from Fill until the form closes. Nothing here talks to the drive; the caller starts the write
 * afterwards.
 */
#include "tools/motor_wizard/finish_chk_form.h"

#include <string>
#include <utility>

#include "data/display/display_modes.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "runtime/text/format.h"
#include "tools/motor_wizard/mot_wiz_manager.h"
#include "tools/motor_wizard/wiz_items.h"

namespace tav {

namespace {

std::string FlagText(bool value) { return value ? "True" : "False"; }

// Hexadecimal is padded to at least four digits and marked with an h. UPID 18 reads 0012h in HEX
// mode and 18 otherwise; 4660 reads 1234h.
std::string UPIDColumnText(int32_t upid) {
  if (DisplayModes.UPIDDispMode == "HEX") return Format("%4.4x", upid) + "h";
  return std::to_string(upid);
}

// The drive's and the wizard's value of the parameter, as the list shows them.
std::pair<std::string, std::string> ValueTexts(TMotWizManager& manager,
                                               const TWizardParameter& parameter) {
  if (const auto* number = dynamic_cast<const TWizParDouble*>(&parameter)) {
    // Both numbers go through the same unit, so the two columns can be compared directly.
    const TWizItems items(manager, "FinishChkForm");
    return {items.ShownWithUnit(number->ActualValue, number->UnitUUID),
            items.ShownWithUnit(number->Value, number->UnitUUID)};
  }
  if (const auto* choice = dynamic_cast<const TWizParEnum*>(&parameter)) {
    // A negative index means that the drive's value matches no entry of the enumeration. The
    // number itself is then shown, as in Raw Data Value: 7, because there is no caption to look
    // up.
    const int32_t actual = choice->IndexOfValue(choice->ActualValue);
    return {actual < 0 ? "Raw Data Value: " + std::to_string(choice->ActualValue)
                       : choice->GetEntryCaption(actual),
            choice->GetEntryCaption(choice->IndexOfValue(choice->Value))};
  }
  if (const auto* flag = dynamic_cast<const TWizParBoolean*>(&parameter)) {
    return {FlagText(flag->ActualValue), FlagText(flag->Value)};
  }
  // The last kind is cast by reference: a parameter that is none of the four kinds throws
  // std::bad_cast here instead of getting an empty row. A new kind of parameter needs a branch
  // above.
  const auto& text = dynamic_cast<const TWizParString&>(parameter);
  return {text.ActualValue, text.Value};
}

// The recommendation becomes the value to write, when the parameter is of that kind.
template <class T>
void TakeValue(TWizardParameter& parameter) {
  // The cast gives null when the parameter holds another type, and the call then does nothing.
  // That lets the caller try each type in turn without asking for the kind first.
  if (auto* values = dynamic_cast<TWizParValues<T>*>(&parameter)) values->ActualValue = values->Value;
}

}  // namespace

TFinishChkForm::TFinishChkForm(TComponent* owner) : TForm(owner) {
  SetName("FinishChkForm");
  SetCaption("All selected parameters are updated with the wizard value!");
  SetClientSize(758, 639);

  Panel3 = new TPanel(this);
  Panel3->BevelOuter = bvNone;
  Panel3->SetAlign(alClient);
  Panel3->SetParent(this);

  Panel8 = new TPanel(this);
  Panel8->SetHeight(53);
  Panel8->SetAlign(alBottom);
  Panel8->SetParent(Panel3);
  // The modal result decides what a click does to the form: mrNone leaves it open, while mrOk and
  // mrCancel end ShowModal with that value.
  const auto add_button = [this](const char* caption, int left, int modal_result) {
    auto* button = new TButton(this);
    button->SetCaption(caption);
    button->SetBounds(left, 12, 100, 30);
    button->ModalResult = modal_result;
    button->SetParent(Panel8);
    return button;
  };
  SelectAllBtn = add_button("Set All", 16, mrNone);
  SelectAllBtn->OnClick = [this](TComponent&) { SelectAllBtnClick(); };
  DeselectAllBtn = add_button("Clear All", 128, mrNone);
  DeselectAllBtn->OnClick = [this](TComponent&) { DeselectAllBtnClick(); };
  // OK has a handler as well as a result: the handler copies the values, and the result tells
  // FinishMotorWizard to go on. Cancel has no handler, so it leaves the parameters as they were.
  Button3 = add_button("Ok", 530, mrOk);
  Button3->OnClick = [this](TComponent&) { Button3Click(); };
  CancelBtn = add_button("Cancel", 642, mrCancel);

  Panel6 = new TPanel(this);
  Panel6->SetAlign(alClient);
  Panel6->SetParent(Panel3);

  InfoPanel = new TPanel(this);
  InfoPanel->BevelOuter = bvNone;
  InfoPanel->SetHeight(112);
  InfoPanel->SetAlign(alTop);
  InfoPanel->SetParent(Panel6);
  InfoTextLabel = new TLabel(this);
  InfoTextLabel->WordWrap = true;
  // Two lines even at large fonts.
  InfoTextLabel->SetBounds(16, 8, 720, 44);
  InfoTextLabel->SetParent(InfoPanel);
  Panel1 = new TPanel(this);
  Panel1->BevelOuter = bvNone;
  // The panel is disabled as a whole because its two boxes are a legend, one ticked and one clear,
  // and take no input.
  Panel1->SetEnabled(false);
  Panel1->SetBounds(16, 56, 521, 56);
  Panel1->SetParent(InfoPanel);
  SelectedChkBox = new TCheckBox(this);
  SelectedChkBox->SetChecked(true);
  SelectedChkBox->SetBounds(0, 4, 500, 19);
  SelectedChkBox->SetParent(Panel1);
  NotSelectedChkBox = new TCheckBox(this);
  NotSelectedChkBox->SetBounds(0, 30, 500, 19);
  NotSelectedChkBox->SetParent(Panel1);

  ListView1 = new TListView(this);
  ListView1->Checkboxes = true;
  // The column order is a contract with Fill: the row's caption is column 0 and its subitems
  // follow as 1 to 4. Fill also renames columns 2 and 3 by number, so inserting a column means
  // adjusting both places.
  ListView1->AddColumn("Parameter", 200);
  ListView1->AddColumn("UPID", 80);
  ListView1->AddColumn("Actual Value", 100);
  ListView1->AddColumn("Wizard Value", 100);
  ListView1->AddColumn("Parameter Path", TListColumn::kFitWidth);
  ListView1->SetAlign(alClient);
  ListView1->SetParent(Panel6);
}

void TFinishChkForm::Fill(TMotWizManager& manager) {
  SetCaption(WizardText("ChangeCheckCaption"));
  NotSelectedChkBox->SetCaption("=  " + WizardText("Keep_Actual_Value"));
  SelectedChkBox->SetCaption("=  " + WizardText("Take_Recommended_Value"));
  CancelBtn->SetCaption(WizardText("Cancel"));
  SelectAllBtn->SetCaption(WizardText("Select_All"));
  DeselectAllBtn->SetCaption(WizardText("Deselect_All"));
  ListView1->SetColumnCaption(2, WizardText("Actual_Value"));
  ListView1->SetColumnCaption(3, WizardText("Recommended_Value"));
  InfoTextLabel->SetCaption(WizardText("WizardChangeInfo"));
  // Updates are held back until EndUpdate while the rows are rebuilt. Clear drops the rows of an
  // earlier showing, whose pointers may be out of date.
  ListView1->BeginUpdate();
  ListView1->Clear();
  for (int32_t i = 0; i < manager.GetChangeCount(); ++i) {
    TWizardParameter& parameter = manager.GetChange(i);
    // Without a parameter service node stays null for each change, and the list ends up empty.
    const TParameter* node = manager.ParameterService
                                 ? manager.ParameterService->GetParameter(parameter.TreeUPID)
                                 : nullptr;
    // The change list holds only parameters the drive has; one gone since has no row.
    if (!node) continue;
    TListItem* row = ListView1->Add();
    row->SetCaption(node->Caption());
    row->AddSubItem(UPIDColumnText(parameter.TreeUPID));
    const auto [actual, wizard] = ValueTexts(manager, parameter);
    row->AddSubItem(actual);
    row->AddSubItem(wizard);
    row->AddSubItem(node->GetPathName());
    row->SetChecked(true);
    // The row borrows the manager's parameter and does not own it. Button3Click casts this pointer
    // back, so it must be stored as a TWizardParameter pointer, not as one to a derived class.
    row->Data = &parameter;
  }
  ListView1->EndUpdate();
}

void TFinishChkForm::SelectAllBtnClick() { CheckAll(true); }

void TFinishChkForm::DeselectAllBtnClick() { CheckAll(false); }

// Changes the check marks alone; the parameters stay untouched until OK.
void TFinishChkForm::CheckAll(bool checked) {
  for (int i = 0; i < ListView1->Count(); ++i) ListView1->Item(i)->SetChecked(checked);
}

void TFinishChkForm::Button3Click() {
  for (int i = 0; i < ListView1->Count(); ++i) {
    const TListItem& row = *ListView1->Item(i);
    // An unchecked row keeps its ActualValue, so the value to write remains the present one.
    if (!row.Checked()) continue;
    auto& parameter = *static_cast<TWizardParameter*>(row.Data);
    // The four calls cover the value types of the four parameter kinds, and those that do not fit
    // do nothing. For a double with ActualValue 2.5 and Value 3.0, the first call sets ActualValue
    // to 3.0.
    TakeValue<double>(parameter);
    TakeValue<int32_t>(parameter);
    TakeValue<std::string>(parameter);
    TakeValue<bool>(parameter);
  }
}

}  // namespace tav
