/*
 * Leads the user through a chain of related parameters, one at a time, and hands changed values to
 * the parameter list for writing. Init must supply the start parameter, service, access mask and
 * list before the form is shown; FormShow then begins the chain. Each step forward inserts the
 * parameters that the reached one names right behind it, so the chain grows as the user advances.
 * The list of visits and the current index are shared by moving, expanding and applying.
 */
#include "data/views/par_wizard_form.h"

#include <algorithm>
#include <limits>

#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/types/generic_int_parameter.h"
#include "data/parameters/types/radio_parameters.h"
#include "data/parameters/types/string_parameter.h"
#include "data/units/unit_manager.h"
#include "data/views/par_app_view_form.h"
#include "data/views/par_value_entry.h"
#include "device/language/program_languages.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

TParWizardForm* ParWizardForm = nullptr;

namespace {

// Falls back to metric units while there is no unit manager.
TUnitSystem WizardUnitSystem() { return UnitManager ? UnitManager->UnitSystem() : usMetric; }

}  // namespace

TParWizardForm::TParWizardForm(TComponent* owner) : TForm(owner) {
  SetName("ParWizardForm");
  SetCaption("Parameter Wizard");
  SetBorderStyle(bsDialog);
  SetClientSize(537, 297);

  ActionList1 = new TActionList(this);
  BackwardAct = new TAction(ActionList1);
  BackwardAct->SetCaption("<");
  BackwardAct->OnExecute = [this](TComponent&) { Move(-1); };
  ForwardAct = new TAction(ActionList1);
  ForwardAct->SetCaption(">");
  ForwardAct->OnExecute = [this](TComponent&) { Move(1); };
  for (TAction* action : {BackwardAct, ForwardAct}) {
    // Either action's update sets the state of both, since both depend on the same index.
    action->OnUpdate = [this](TComponent&) { UpdateMoves(); };
  }

  Panel1 = new TPanel(this);
  Panel1->SetHeight(41);
  Panel1->SetAlign(alBottom);
  Panel1->SetParent(this);
  auto add_button = [this](const std::string& caption, int left) {
    auto* button = new TButton(this);
    button->SetCaption(caption);
    button->SetBounds(left, 8, 75, 25);
    button->SetParent(Panel1);
    return button;
  };
  Backward = add_button("<", 8);
  Backward->SetAction(BackwardAct);
  Forward = add_button(">", 91);
  Forward->SetAction(ForwardAct);
  Button1 = add_button("OK", 454);
  // OK carries just a modal result and does not call ApplyChangesClick, so a value typed but not
  // applied is not written by it.
  Button1->ModalResult = mrOk;

  Panel3 = new TPanel(this);
  Panel3->SetAlign(alClient);
  Panel3->SetParent(this);
  auto add_label = [this](const std::string& caption, int top) {
    auto* label = new TLabel(this);
    label->SetCaption(caption);
    label->SetBounds(8, top, 80, 17);
    label->SetParent(Panel3);
    return label;
  };
  Label1 = add_label("Name:", 12);
  NameEdit = new TEdit(this);
  NameEdit->SetBounds(96, 8, 433, 23);
  NameEdit->SetReadOnly(true);
  NameEdit->SetParent(Panel3);
  Label2 = add_label("Path:", 40);
  PathMemo = new TMemo(this);
  PathMemo->SetBounds(96, 38, 433, 40);
  PathMemo->SetReadOnly(true);
  PathMemo->SetParent(Panel3);
  Label3 = add_label("Description:", 86);
  DescriptionMemo = new TMemo(this);
  DescriptionMemo->SetBounds(96, 84, 433, 120);
  DescriptionMemo->ScrollBars = ssVertical;
  DescriptionMemo->SetReadOnly(true);
  DescriptionMemo->SetParent(Panel3);
  Label4 = add_label("Value:", 216);
  ValueEdit = new TEdit(this);
  ValueEdit->SetBounds(96, 212, 240, 23);
  ValueEdit->SetParent(Panel3);
  ValueComboBox = new TComboBox(this);
  // Has the same bounds as ValueEdit; ShowVisit makes exactly one of the two visible, and
  // ApplyChangesClick reads that visibility to tell which one holds the entry.
  ValueComboBox->SetBounds(96, 212, 240, 23);
  ValueComboBox->SetVisible(false);
  ValueComboBox->SetParent(Panel3);
  UnitLabel = new TLabel(this);
  UnitLabel->SetBounds(344, 216, 80, 17);
  UnitLabel->SetCaption("");
  UnitLabel->SetParent(Panel3);
  ApplyChanges = new TButton(this);
  ApplyChanges->SetCaption("Apply");
  ApplyChanges->SetBounds(454, 211, 75, 25);
  ApplyChanges->SetParent(Panel3);
  ApplyChanges->OnClick = [this](TComponent&) { ApplyChangesClick(); };

  OnShow = [this](TComponent&) { FormShow(); };
}

// Keeps addresses and owns nothing: the parameter, service and list must outlive their use by the
// form. The displayed chain does not change until the next FormShow.
void TParWizardForm::Init(TParameter& start, TParameterService& service, uint8_t access_mask,
                          TParAppViewForm& list) {
  start_ = &start;
  service_ = &service;
  access_mask_ = access_mask;
  list_ = &list;
}

void TParWizardForm::FormShow() {
  visits_.clear();
  if (!start_) return;
  // The start parameter is shown without the relevance and write checks that members must pass;
  // for one the user may not write, ShowVisit disables Apply.
  ShowVisit(*start_);
  visits_.push_back({start_, 0});
  current_ = 0;
  ExpandVisit();
  UpdateMoves();
}

// Makes the parameters named by the current visit the next stops, one level deeper. With A at
// depth 0 naming B and C, the chain is A0 B1 C1; at B, which names D, it becomes A0 B1 D2 C1, so D
// comes before C. Depth marks which visits belong to an expansion: coming to B again removes D2,
// stops at C1 and inserts D anew, with the relevance and rights of that moment.
void TParWizardForm::ExpandVisit() {
  const int32_t depth = visits_[current_].Depth;
  // The members an earlier expansion of this visit inserted go first.
  auto after = visits_.begin() + current_ + 1;
  while (after != visits_.end() && after->Depth > depth) after = visits_.erase(after);
  // Refers to the parameter itself, not to the vector element, so it stays valid while visits are
  // erased and inserted below. The depth is copied for the same reason.
  const TParameter& parameter = *visits_[current_].Parameter;
  // Runs from last to first because each member is inserted directly behind the current visit,
  // which leaves them in their listed order. A member listed twice keeps its first place.
  for (int32_t i = parameter.GetWizardUPIDCount() - 1; i >= 0; --i) {
    const int64_t upid = parameter.GetWizardUPID(i);
    // The range is checked before the cast, as a narrowed value could otherwise name a different
    // parameter.
    TParameter* member = upid >= 0 && upid <= std::numeric_limits<int32_t>::max()
                             ? service_->GetParameter(static_cast<int32_t>(upid))
                             : nullptr;
    // Members that are unknown, not relevant or not writable for the user are left out of the
    // chain.
    if (!member || !member->IsRelevant() || !member->CanWrite(access_mask_)) continue;
    // A member met again later in the chain is visited here instead.
    visits_.erase(std::remove_if(visits_.begin() + current_ + 1, visits_.end(),
                                 [member](const TWizardParameter& visit) {
                                   // The search starts behind the current visit. Earlier visits
                                   // stay in place, which keeps current_ pointing at the same
                                   // entry and leaves the way back unchanged.
                                   return visit.Parameter == member;
                                 }),
                  visits_.end());
    visits_.insert(visits_.begin() + current_ + 1, {member, depth + 1});
  }
}

void TParWizardForm::Move(int32_t step) {
  const int32_t target = current_ + step;
  // A step past either end leaves the form and the list as they are.
  if (target < 0 || target >= static_cast<int32_t>(visits_.size())) return;
  current_ = target;
  TParameter& parameter = *visits_[current_].Parameter;
  ShowVisit(parameter);
  // Going back does not expand, so the chain ahead is still there for the next step forward.
  if (step > 0) ExpandVisit();
  UpdateMoves();
  // The list follows the wizard, so list_ must be set by Init before the first move.
  list_->ShowParameter(parameter);
}

void TParWizardForm::UpdateMoves() {
  BackwardAct->SetEnabled(current_ > 0);
  // The size is cast to a signed type to compare it with the signed index; on the last visit
  // Forward is disabled.
  ForwardAct->SetEnabled(current_ + 1 < static_cast<int32_t>(visits_.size()));
}

// Clears the fields of the previous visit first, because the branches below fill only some of them
// and return early.
void TParWizardForm::ShowVisit(TParameter& parameter) {
  NameEdit->SetText(parameter.Caption());
  PathMemo->SetText(parameter.GetPathName());
  DescriptionMemo->SetText(parameter.Properties().GetInfoText(ProgramLanguages.InfoSysLanguage));
  ApplyChanges->SetEnabled(parameter.CanWrite(access_mask_));
  ValueComboBox->Items().Clear();
  ValueEdit->SetText("");
  UnitLabel->SetCaption("");
  const auto* radio = dynamic_cast<const TGenericRadioDirParameter*>(&parameter);
  // A radio directory without a valid value is shown in the edit as *** like any other, since no
  // option can be marked as chosen.
  const bool choose = radio && parameter.IsValid();
  ValueComboBox->SetVisible(choose);
  ValueEdit->SetVisible(!choose);
  UnitLabel->SetVisible(!choose);
  if (!parameter.IsValid()) {
    ValueEdit->SetText("***");
    return;
  }
  if (choose) {
    const TParameter* chosen = radio->GetSelectedChild();
    const std::string mode = parameter.GetDisplayMode();
    int chosen_index = -1;
    for (TParameter* child = parameter.FirstChild(); child; child = child->NextSibling()) {
      // Stores the child with its text, so that ApplyChangesClick gets the parameter back from the
      // index without comparing texts.
      const int index = ValueComboBox->Items().AddObject(child->GetChildValueText(mode), child);
      if (child == chosen) chosen_index = index;
    }
    // Stays -1 when no child holds the value; nothing is selected then, and Apply does nothing
    // until the user chooses.
    ValueComboBox->SetItemIndex(chosen_index);
    return;
  }
  const TParameterValueText text = ParShownValue(parameter, WizardUnitSystem());
  ValueEdit->SetText(text.Value);
  UnitLabel->SetCaption(text.Unit);
}

// Requests the write from the list and returns; the fields are not refreshed here. RequestModify
// ignores the request while another write is pending.
void TParWizardForm::ApplyChangesClick() {
  if (visits_.empty()) return;
  TParameter& parameter = *visits_[current_].Parameter;
  if (ValueComboBox->Visible()) {
    const int index = ValueComboBox->ItemIndex();
    // The chosen option switches itself on, as in the list.
    if (index >= 0) {
      // The request goes to the chosen child, not to the directory on display. The empty text is
      // the form that inverts a yes/no value.
      list_->RequestModify(*static_cast<TParameter*>(ValueComboBox->Items().Objects(index)), "");
    }
    return;
  }
  std::string text = ValueEdit->Text();
  // Other types bypass ReadParValueEntry, which would replace their text with an empty one; they
  // send the edit's text unchanged.
  if (dynamic_cast<const TGenericIntParameter*>(&parameter) ||
      dynamic_cast<const TStringParameter*>(&parameter)) {
    const TParValueEntry entry = ReadParValueEntry(parameter, text, WizardUnitSystem());
    if (!entry.Accepted) {
      MessageDlg(entry.Message, mtError, mbOK);
      // After a limit refusal the edit holds the limit, selected, so a second Apply requests that
      // limit: with a maximum of 100, an entry of 120 leaves 100 in the edit.
      ValueEdit->SetText(entry.EditText);
      ValueEdit->SelectAll();
      return;
    }
    // Passes on the checked form, for example 12.5 for an entry of "12.5 mm".
    text = entry.WriteText;
  }
  list_->RequestModify(parameter, text);
}

}  // namespace tav
