/*
 * Runs a dialog of four pages: curve type, settings, calculated values and number of setpoints.
 * Prepare has to come before showing, as it stores the drive's services and fills the controls,
 * and it reads NewMode and JoinMode, which therefore have to be set earlier. Choosing a curve type
 * refills the generator list, and choosing a generator refills the parameter rows, so each choice
 * overwrites the controls that depend on it. Next and Back change the page, and UpdateButtons then
 * sets the captions, which NextBtnClick reads to tell a step from the end.
 */
#include "curves/forms/wizard_form.h"

#include <algorithm>
#include <vector>

#include "curves/data/curve.h"
#include "curves/data/curve_units.h"
#include "curves/types/curve_manager.h"
#include "curves/wizards/curve_wizard.h"
#include "data/modules/module_service.h"
#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "data/units/unit_service.h"
#include "runtime/exception.h"
#include "runtime/text/number_text.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

TWizardForm* WizardForm = nullptr;

namespace {
// The point limit for the generator's check when the module settings give none.
constexpr int32_t kDefaultMaxPoints = 501;
constexpr int kRowHeight = 28;

// The text is placed 4 pixels below top, so a label and the edit beside it can be given the same
// top.
TLabel* AddLabel(TComponent* owner, TWinControl* parent, const std::string& caption, int left,
                 int top, int width) {
  auto* label = new TLabel(owner);
  label->SetCaption(caption);
  label->SetBounds(left, top + 4, width, 17);
  label->SetParent(parent);
  return label;
}

TEdit* AddEdit(TComponent* owner, TWinControl* parent, int left, int top, int width) {
  auto* edit = new TEdit(owner);
  edit->SetBounds(left, top, width, 23);
  edit->SetParent(parent);
  return edit;
}
}  // namespace

TWizardForm::TWizardForm(TComponent* owner) : TForm(owner) {
  SetName("WizardForm");
  SetCaption("Curve Type Selection");
  SetBorderStyle(bsDialog);
  BorderIcons = biSystemMenu | biMinimize;
  SetClientSize(480, 372);

  ButtonPnl = new TPanel(this);
  ButtonPnl->SetHeight(41);
  ButtonPnl->SetAlign(alBottom);
  ButtonPnl->SetParent(this);
  const auto add_button = [this](const std::string& caption, int left) {
    auto* button = new TButton(this);
    button->SetCaption(caption);
    button->SetBounds(left, 8, 75, 25);
    button->SetParent(ButtonPnl);
    return button;
  };
  BackBtn = add_button("< Back", 228);
  BackBtn->SetEnabled(false);
  BackBtn->OnClick = [this](TComponent&) { GoBack(); };
  NextBtn = add_button("Next >", 310);
  NextBtn->OnClick = [this](TComponent&) { NextBtnClick(); };
  CancelBtn = add_button("Cancel", 397);
  CancelBtn->Cancel = true;  // Esc ends the dialog on any page
  CancelBtn->ModalResult = mrCancel;

  WizardPgc = new TPageControl(this);
  WizardPgc->SetAlign(alClient);
  WizardPgc->SetParent(this);

  CurveTypeTbs = AddPage();
  CurveTypeLbl = AddLabel(this, CurveTypeTbs, "Select Curve Type:", 16, 16, 200);
  CurveTypeCbo = new TComboBox(this);
  CurveTypeCbo->SetBounds(16, 44, 300, 23);
  CurveTypeCbo->SetParent(CurveTypeTbs);
  CurveTypeCbo->OnChange = [this](TComponent&) { CurveTypeCboChange(); };
  XDimLbl = AddLabel(this, CurveTypeTbs, "", 16, 84, 300);
  YDimLbl = AddLabel(this, CurveTypeTbs, "", 16, 108, 300);

  WizardDataTbs = AddPage();
  CurveNameLbl = AddLabel(this, WizardDataTbs, "Curve Name:", 8, 8, 180);
  CurveNameEdt = AddEdit(this, WizardDataTbs, 196, 8, 200);
  // Cuts the name to 21 bytes. A change event raised by this SetText would find the text within
  // the limit and stop there.
  CurveNameEdt->OnChange = [this](TComponent&) {
    if (CurveNameEdt->Text().size() > kMaxNameLength) {
      CurveNameEdt->SetText(CurveNameEdt->Text().substr(0, kMaxNameLength));
    }
  };
  WizardTypeLbl = AddLabel(this, WizardDataTbs, "Setpoint Calculation Wizard:", 8, 36, 180);
  WizardTypeCbo = new TComboBox(this);
  WizardTypeCbo->SetBounds(196, 36, 200, 23);
  WizardTypeCbo->SetParent(WizardDataTbs);
  WizardTypeCbo->OnChange = [this](TComponent&) { WizardTypeCboChange(); };
  for (int row = 0; row < kRows; ++row) {
    const int top = 64 + row * kRowHeight;
    WizardParLbl[row] = AddLabel(this, WizardDataTbs, "", 8, top, 180);
    WizardParEdt[row] = AddEdit(this, WizardDataTbs, 196, top, 120);
    WizardParUnitLbl[row] = AddLabel(this, WizardDataTbs, "", 324, top, 80);
  }
  // Seven rows of 28 from 64 on put the ID row at 64 + 196 = 260 and the file row at 288.
  const int id_top = 64 + kRows * kRowHeight;
  Label10 = AddLabel(this, WizardDataTbs, "Curve ID (1..100):", 8, id_top, 180);
  CurveIDEdt = new TSpinEdit(this);
  CurveIDEdt->SetBounds(196, id_top, 80, 23);
  CurveIDEdt->SetRange(1, 100);
  CurveIDEdt->SetValue(1);
  CurveIDEdt->SetParent(WizardDataTbs);
  Label1 = AddLabel(this, WizardDataTbs, "File Name:", 8, id_top + kRowHeight, 180);
  Edit1 = AddEdit(this, WizardDataTbs, 196, id_top + kRowHeight, 180);
  Button1 = new TButton(this);
  Button1->SetCaption("Browse...");
  Button1->SetBounds(384, id_top + kRowHeight, 75, 25);
  Button1->SetParent(WizardDataTbs);
  Button1->OnClick = [this](TComponent&) { Button1Click(); };

  WizardInfoTbs = AddPage();
  CurveInfoLbl = AddLabel(this, WizardInfoTbs, "Curve Info:", 8, 8, 450);
  for (int row = 0; row < kRows; ++row) {
    const int top = 40 + row * kRowHeight;
    InfoValueLbl[row] = AddLabel(this, WizardInfoTbs, "", 8, top, 180);
    InfoValueEdt[row] = AddEdit(this, WizardInfoTbs, 196, top, 120);
    InfoValueEdt[row]->SetEnabled(false);
    InfoValueUnitLbl[row] = AddLabel(this, WizardInfoTbs, "", 324, top, 80);
  }

  NoOfSetPointsTbs = AddPage();
  NoOfSetPointsProposalLbl = AddLabel(this, NoOfSetPointsTbs, "", 8, 16, 450);
  NoOfSetPointsLbl = AddLabel(this, NoOfSetPointsTbs, "Number of setpoints:", 8, 48, 180);
  NoOfSetPointsEdt = new TSpinEdit(this);
  NoOfSetPointsEdt->SetBounds(196, 48, 80, 23);
  NoOfSetPointsEdt->SetRange(2, 16001);
  NoOfSetPointsEdt->SetValue(2);
  NoOfSetPointsEdt->SetParent(NoOfSetPointsTbs);

  // The types are read once, here, so the curve manager has to exist before the form is created;
  // otherwise the box stays empty. The items keep the manager's order, because the box's index is
  // later passed to the manager as the type index.
  if (CurveManager) {
    for (int32_t i = 0; i < CurveManager->GetCurveTypeCount(); ++i) {
      CurveTypeCbo->Items().Add(CurveManager->GetCurveTypeCaption(i));
    }
  }
  WizardPgc->SetActivePage(CurveTypeTbs);
  OnShow = [this](TComponent&) { FormShow(); };
}

// Clears the global pointer only if it points to this form, so destroying another instance leaves
// it alone.
TWizardForm::~TWizardForm() {
  if (WizardForm == this) WizardForm = nullptr;
}

// The tab stays hidden, so the user changes pages with the buttons, where GoNext can check the
// settings first.
TTabSheet* TWizardForm::AddPage() {
  auto* page = new TTabSheet(this);
  page->SetPageControl(WizardPgc);
  page->SetTabVisible(false);
  return page;
}

// Keeps pointers to both services, which have to live as long as the dialog is used. After each
// choice set in code the matching change handler is called directly to fill the dependent
// controls. The curve's own name and parameters are written after that, since the handlers put the
// defaults there.
void TWizardForm::Prepare(const TCurve* curve, TUnitService& units, TModuleService& modules) {
  units_ = &units;
  modules_ = &modules;
  if (NewMode || !curve) {
    CurveTypeCbo->SetItemIndex(0);
    CurveTypeCboChange();
    CurveIDEdt->SetValue(1);
    WizardPgc->SetActivePage(CurveTypeTbs);
  } else {
    CurveTypeCbo->SetItemIndex(CurveManager->IndexOfCurveType(curve->GetCurveTypeID()));
    CurveTypeCboChange();
    const std::string caption = curve->GetWizardCaption();
    // The list holds just the generators offered for the curve's type. Type code and caption both
    // have to match, and the first match ends the search.
    int chosen = -1;
    for (int i = 0; i < WizardTypeCbo->Items().Count() && chosen < 0; ++i) {
      const auto* wizard = static_cast<const TCurveWizard*>(WizardTypeCbo->Items().Objects(i));
      if (wizard->TypeCode() == curve->GetWizardType() && wizard->Caption() == caption) chosen = i;
    }
    if (chosen < 0) {
      throw Exception("Properties missing! The curve was not created by Tavrio-Vesk 7300!");
    }
    WizardTypeCbo->SetItemIndex(chosen);
    WizardTypeCboChange();
    CurveIDEdt->SetValue(static_cast<int>(curve->GetID()));
    CurveNameEdt->SetText(curve->Name());
    const TCurveWizard& wizard = GetWizard();
    // Parameters beyond the seven rows have no edit and are left out.
    for (int32_t row = 0; row < std::min(wizard.GetParameterCount(), kRows); ++row) {
      WizardParEdt[row]->SetText(ValueText(wizard.GetParameterUnit(row), curve->GetWizardPar(row)));
    }
    NoOfSetPointsEdt->SetValue(curve->GetNoOfSetPoints());
    WizardPgc->SetActivePage(WizardDataTbs);
  }
  // Joining skips the page that FillInfoPage fills, so the proposal is the number already in the
  // edit: for a given curve outside NewMode, its own count.
  if (JoinMode) {
    NoOfSetPointsProposalLbl->SetCaption("The proposed number of setpoints is " +
                                         std::to_string(NoOfSetPointsEdt->Value()) + ".");
  }
  UpdateButtons();
}

// The list entry carries a pointer to the curve manager's own generator, put there by
// CurveTypeCboChange. The caller therefore works on the shared object, not on a copy, and
// parameters checked through one call are seen by the next. Raises when no generator is chosen.
TCurveWizard& TWizardForm::GetWizard() const {
  const int index = WizardTypeCbo->ItemIndex();
  if (index < 0) throw Exception("TWizardForm: no generator chosen");
  return *static_cast<TCurveWizard*>(WizardTypeCbo->Items().Objects(index));
}

// Turns the box's index into the type's ID; Prepare goes the other way with IndexOfCurveType.
int32_t TWizardForm::GetCurveTypeID() const {
  return CurveManager->GetCurveTypeID(CurveTypeCbo->ItemIndex());
}

int32_t TWizardForm::GetXDimUUID() const {
  return CurveManager->GetXDimUUID(CurveTypeCbo->ItemIndex());
}

int32_t TWizardForm::GetYDimUUID() const {
  return CurveManager->GetYDimUUID(CurveTypeCbo->ItemIndex());
}

// A new curve starts on the type page at each showing, whatever page the dialog was left on.
void TWizardForm::FormShow() {
  if (NewMode) WizardPgc->SetActivePage(CurveTypeTbs);
  UpdateButtons();
  NextBtn->SetFocus();
}

// Puts the type's default name over a name already typed and rebuilds the generator list from
// those the manager allows for this type.
void TWizardForm::CurveTypeCboChange() {
  const int type = CurveTypeCbo->ItemIndex();
  if (type < 0) return;
  YDimLbl->SetCaption(CurveManager->GetYDimCaption(type));
  XDimLbl->SetCaption(CurveManager->GetXDimCaption(type));
  CurveNameEdt->SetText(CurveManager->GetDefaultCurveName(type));
  WizardTypeCbo->Items().Clear();
  for (int32_t i = 0; i < CurveManager->GetWizardCount(); ++i) {
    TCurveWizard& wizard = CurveManager->GetWizard(i);
    if (CurveManager->IsWizardOfCurveType(wizard.Name(), type)) {
      WizardTypeCbo->Items().AddObject(wizard.Caption(), &wizard);
    }
  }
  // With no generator for the type the index is -1: WizardTypeCboChange then returns at once and
  // the parameter rows stay as they were.
  WizardTypeCbo->SetItemIndex(WizardTypeCbo->Items().Count() > 0 ? 0 : -1);
  WizardTypeCboChange();
}

// Shows one row for each parameter, up to seven, and fills it with the generator's default, so
// values typed before are replaced. A generator with three parameters shows rows 0 to 2 and hides
// rows 3 to 6.
void TWizardForm::WizardTypeCboChange() {
  if (WizardTypeCbo->ItemIndex() < 0) return;
  const TCurveWizard& wizard = GetWizard();
  for (int32_t row = 0; row < kRows; ++row) {
    const bool used = row < wizard.GetParameterCount();
    for (TControl* control :
         std::vector<TControl*>{WizardParLbl[row], WizardParEdt[row], WizardParUnitLbl[row]}) {
      control->SetVisible(used);
    }
    if (!used) continue;
    WizardParLbl[row]->SetCaption(wizard.GetParameterCaption(row) + ":");
    WizardParUnitLbl[row]->SetCaption(UnitCaption(wizard.GetParameterUnit(row)));
    WizardParEdt[row]->SetText(
        ValueText(wizard.GetParameterUnit(row), wizard.GetParameterDefault(row)));
  }
  const bool from_file = wizard.ReadsValueFile();
  for (TControl* control : std::vector<TControl*>{Label1, Edit1, Button1}) {
    control->SetVisible(from_file);
  }
  UpdateButtons();
}

// Cancelling the file dialog keeps the file chosen before.
void TWizardForm::Button1Click() {
  TOpenDialog dialog(nullptr);
  dialog.DefaultExt = "csv";
  dialog.Filter = "Curve Values (*.csv)|*.csv";
  dialog.Title = "Import Curve Values";
  if (!dialog.Execute()) return;
  file_name_ = dialog.FileName();
  Edit1->SetText(file_name_);
}

const TDeviceUnit* TWizardForm::Unit(int32_t uuid) const {
  return units_ ? units_->GetUnit(uuid) : nullptr;
}

std::string TWizardForm::UnitCaption(int32_t uuid) const {
  const TDeviceUnit* unit = Unit(uuid);
  return unit ? unit->GetCaption(CurrentUnitSystem()) : "";
}

// The incoming value is in SI whatever system is shown. It passes through the unit's raw value on
// the way to the text, so the edit shows what that raw value stands for.
std::string TWizardForm::ValueText(int32_t uuid, double value) const {
  const TDeviceUnit* unit = Unit(uuid);
  if (!unit) return FloatToStr(value);
  const TUnitSystem system = CurrentUnitSystem();
  return unit->RawToText(system, unit->ScaledToRaw(usSI, value));
}

// Hands the generator the edit texts in row order, with the units and the point limit; reading the
// numbers is left to it. Prepare must have run, because units_ is dereferenced here.
bool TWizardForm::CheckParameters() const {
  const TCurveWizard& wizard = GetWizard();
  std::vector<std::string> edits;
  for (int32_t row = 0; row < std::min(wizard.GetParameterCount(), kRows); ++row) {
    edits.push_back(WizardParEdt[row]->Text());
  }
  return GetWizard().CheckParameters(edits, *units_, MaxPoints());
}

// The default of 501 applies without a module service, without its curve settings, or when they
// lack the key.
int32_t TWizardForm::MaxPoints() const {
  const TSLDictionary* memory = modules_ ? modules_->CurveSettings() : nullptr;
  return memory && memory->Exists("ProposalCurveLength")
             ? static_cast<int32_t>(memory->GetInteger("ProposalCurveLength"))
             : kDefaultMaxPoints;
}

// Raises through GetWizard when no generator is chosen, unless JoinMode ends the test first.
bool TWizardForm::FinishesOnSettings() const {
  return !JoinMode &&
         GetWizard().TypeCode() == CurveManager->GetManualWizardType(CurveTypeCbo->ItemIndex());
}

// The button's caption holds the state: UpdateButtons writes "Next >" or "Finish" and this method
// compares it, so the text has to be changed in both places.
void TWizardForm::NextBtnClick() {
  if (NextBtn->Caption() == "Next >") {
    GoNext();
  } else if (WizardPgc->ActivePage() == WizardDataTbs) {
    // The file is tested before the parameters. If either test fails, no modal result is set and
    // the dialog stays open on this page.
    if (GetWizard().ReadsValueFile() && !FileExists(file_name_)) {
      ShowMessage("Choose an existing file or change the wizard type!");
    } else if (CheckParameters()) {
      // The info page is not shown on this path, but the call also puts the proposed number of
      // setpoints into the edit for a new curve, and GetNoOfSetPoints reads it from there.
      FillInfoPage();
      SetModalResult(mrOk);
    }
  } else {
    SetModalResult(mrOk);
  }
}

// The way leads from type to settings, calculated values and number of setpoints; joining goes
// from the settings straight to the number. A failed check leaves the settings page in place.
void TWizardForm::GoNext() {
  TTabSheet* page = WizardPgc->ActivePage();
  if (page == CurveTypeTbs) {
    WizardPgc->SetActivePage(WizardDataTbs);
  } else if (page == WizardDataTbs) {
    if (CheckParameters()) {
      if (JoinMode) {
        WizardPgc->SetActivePage(NoOfSetPointsTbs);
      } else {
        FillInfoPage();
        WizardPgc->SetActivePage(WizardInfoTbs);
      }
    }
  } else {
    WizardPgc->SetActivePage(NoOfSetPointsTbs);
  }
  UpdateButtons();
}

// Takes the way of GoNext in reverse, so joining again passes over the calculated values, which
// were not filled. Nothing is checked here, as going forward from the settings runs the check
// again.
void TWizardForm::GoBack() {
  TTabSheet* page = WizardPgc->ActivePage();
  if (page == WizardDataTbs) {
    WizardPgc->SetActivePage(CurveTypeTbs);
  } else if (page == WizardInfoTbs) {
    WizardPgc->SetActivePage(WizardDataTbs);
  } else if (page == NoOfSetPointsTbs) {
    WizardPgc->SetActivePage(JoinMode ? WizardDataTbs : WizardInfoTbs);
  }
  // The focus moves to Next before UpdateButtons may disable Back, the button just pressed.
  NextBtn->SetFocus();
  UpdateButtons();
}

void TWizardForm::UpdateButtons() {
  TTabSheet* page = WizardPgc->ActivePage();
  if (page == CurveTypeTbs) {
    BackBtn->SetEnabled(false);
    NextBtn->SetCaption("Next >");
    SetCaption("Curve Type Selection");
  } else if (page == WizardDataTbs) {
    // Outside NewMode Back is off and the generator box is locked, so a given curve keeps its type
    // and generator.
    BackBtn->SetEnabled(NewMode);
    WizardTypeCbo->SetEnabled(NewMode);
    SetCaption("Curve Settings");
    // The index is tested first, because FinishesOnSettings may call GetWizard, which raises when
    // nothing is chosen.
    const bool finish = WizardTypeCbo->ItemIndex() >= 0 && FinishesOnSettings();
    NextBtn->SetCaption(finish ? "Finish" : "Next >");
  } else if (page == WizardInfoTbs) {
    BackBtn->SetEnabled(true);
    NextBtn->SetCaption("Next >");
    SetCaption("Calculated Curve Data");
  } else {
    BackBtn->SetEnabled(true);
    NextBtn->SetCaption("Finish");
    SetCaption("Number of Setpoints");
  }
}

// Both callers run CheckParameters first, since the values shown come from the generator and have
// to belong to the parameters just entered.
void TWizardForm::FillInfoPage() {
  const TCurveWizard& wizard = GetWizard();
  for (int32_t row = 0; row < kRows; ++row) {
    const bool used = row < wizard.GetInfoValueCount();
    for (TControl* control :
         std::vector<TControl*>{InfoValueLbl[row], InfoValueEdt[row], InfoValueUnitLbl[row]}) {
      control->SetVisible(used);
    }
    if (!used) continue;
    InfoValueLbl[row]->SetCaption(wizard.GetInfoValueCaption(row) + ":");
    InfoValueUnitLbl[row]->SetCaption(UnitCaption(wizard.GetInfoValueUnit(row)));
    InfoValueEdt[row]->SetText(ValueText(wizard.GetInfoValueUnit(row), wizard.GetInfoValue(row)));
  }
  CurveInfoLbl->SetCaption(
      "Based on the Curve Settings Data the wizard has calculated additional curve information:");
  NoOfSetPointsProposalLbl->SetCaption("The proposed number of setpoints is " +
                                       std::to_string(wizard.ProposedPoints()) + ".");
  // A given curve keeps its own number in the edit; the proposal then appears in the label alone.
  if (NewMode) NoOfSetPointsEdt->SetValue(wizard.ProposedPoints());
}

}  // namespace tav
