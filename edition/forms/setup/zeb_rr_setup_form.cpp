/*
 * Edits a resistor type and a threshold voltage through working copies of two setup values of the
 * service. Setup has to run before the dialog is used, since it looks up the voltage unit with
 * which LevelText and the edit's check convert between text and raw values. The radio buttons
 * report to TypeChosen and leaving the edit runs RRTurnOffEdtExit; both change only the copies,
 * which ApplyNewSetting then writes.
 */
#include "edition/forms/setup/zeb_rr_setup_form.h"

#include <optional>
#include <string>

#include "data/units/device_unit.h"
#include "edition/service/zeb_service.h"

namespace tav {

namespace {
constexpr int32_t kVoltageUnit = 11;
constexpr int32_t kResistorType = 8513;
constexpr int32_t kThresholdLevel = 8523;
// Limits of the threshold in volts, both inclusive; they are converted to raw values when a typed
// level is checked.
constexpr double kMinLevelVolts = 15;
constexpr double kMaxLevelVolts = 88;
}  // namespace

TZebRRSetupForm::TZebRRSetupForm(TComponent* owner) : TZebSetupForm(owner, "RRSetupCancelMsg") {
  SetName("ZebRRSetupForm");
  SetCaption("RR Setup");
  SetClientSize(300, 180);
  const auto new_label = [this](int left, int top, const char* caption) {
    auto* label = new TLabel(this);
    label->SetCaption(caption);
    label->SetBounds(left, top, 110, 17);
    label->SetParent(this);
    return label;
  };
  const auto new_radio = [this](int top, int32_t type) {
    auto* radio = new TRadioButton(this);
    radio->SetBounds(24, top, 180, 19);
    // The handler outlives this call, so radio and type are captured by value; each button thus
    // hands its own type to TypeChosen.
    radio->OnClick = [this, radio, type](TComponent&) { TypeChosen(*radio, type); };
    radio->SetParent(this);
    return radio;
  };
  RRTypeLbl = new_label(12, 12, "Resistor Type:");
  RRNone = new_radio(34, 0);
  RRNone->SetCaption("None");
  RRType1 = new_radio(56, 1);
  RRType1->SetCaption("DX04-25/45");
  RRType2 = new_radio(78, 2);
  RRType2->SetCaption("DX04-25/135");
  RRTurnOffLbl = new_label(12, 112, "Threshold Level:");
  RRTurnOffEdt = new TEdit(this);
  RRTurnOffEdt->SetBounds(130, 109, 70, 23);
  RRTurnOffEdt->SetParent(this);
  BindEdit(*RRTurnOffEdt, [this] { RRTurnOffEdtExit(); });
  RRTurnOffUnitLbl = new_label(206, 112, "V");
  RRTurnOffUnitLbl->SetWidth(40);
  ApplyBtn = new TButton(this);
  ApplyBtn->SetCaption("OK");
  ApplyBtn->SetBounds(130, 146, 75, 25);
  ApplyBtn->OnClick = [this](TComponent&) { ApplyNewSetting(); };
  ApplyBtn->SetParent(this);
  CancelBtn = new TButton(this);
  CancelBtn->SetCaption("Cancel");
  CancelBtn->SetBounds(214, 146, 75, 25);
  CancelBtn->OnClick = [this](TComponent&) { CancelBtnClick(); };
  CancelBtn->SetParent(this);
}

void TZebRRSetupForm::Setup(TZebService& service, TUnitManager& units, TSLDictionary& texts) {
  Keep(service, units, texts);
  SetCaption(Text("RRSetupWindowTitle"));
  // Has to be set before the LevelText call below, which dereferences the pointer.
  voltage_unit_ = &DriveUnit(service, kVoltageUnit);
  ApplyBtn->SetCaption(Text("OK"));
  CancelBtn->SetCaption(Text("Cancel"));
  resistor_type_ = service.SetupValue(kResistorType);
  threshold_level_ = service.SetupValue(kThresholdLevel);
  RRTypeLbl->SetCaption(Text("RRType"));
  RRNone->SetCaption(Text("RRNone"));
  RRTurnOffLbl->SetCaption(Text("RRLevel"));
  RRTurnOffEdt->SetText(LevelText(threshold_level_));
  RRTurnOffUnitLbl->SetCaption(voltage_unit_->GetCaption(System()));
  // Checking a button runs its handler, which enables the threshold edit for a resistor.
  switch (resistor_type_) {
    case 0:
      RRNone->SetChecked(true);
      RRTurnOffEdt->SetEnabled(false);
      break;
    case 1:
      RRType1->SetChecked(true);
      break;
    case 2:
      RRType2->SetChecked(true);
      break;
    // Another stored type checks no button here and stays in resistor_type_, so OK writes it back
    // unchanged unless the user picks one.
    default:
      break;
  }
  ClearModified();
}

void TZebRRSetupForm::TypeChosen(TRadioButton& radio, int32_t type) {
  SetModified();
  // A button that is not checked must not store its type, or one losing its mark could overwrite
  // the type just chosen.
  if (!radio.Checked()) return;
  resistor_type_ = type;
  RRTurnOffEdt->SetEnabled(type != 0);
}

std::string TZebRRSetupForm::LevelText(int64_t raw) const {
  return voltage_unit_->RawToText(System(), raw);
}

void TZebRRSetupForm::RRTurnOffEdtExit() {
  const std::string kept = LevelText(threshold_level_);
  const std::optional<int64_t> typed = ReadEdit(*RRTurnOffEdt, *voltage_unit_, System(), kept);
  if (!typed) return;
  // The limits are compared as raw values, so the check is the same whichever unit system the user
  // types in. A typed 15 V is stored, while 14 V or 89 V brings the warning, which names both
  // limits in the displayed unit, and the edit returns to the level still held in
  // threshold_level_.
  const int64_t minimum = voltage_unit_->ScaledToRaw(usSI, kMinLevelVolts);
  const int64_t maximum = voltage_unit_->ScaledToRaw(usSI, kMaxLevelVolts);
  if (*typed >= minimum && *typed <= maximum) {
    Store(threshold_level_, *typed);
    return;
  }
  const std::string unit = voltage_unit_->GetCaption(System());
  Refuse(*RRTurnOffEdt,
         Text("RRLevelRangeMsg1") + LevelText(minimum) + unit + Text("RRLevelRangeMsg2") +
             LevelText(maximum) + unit + Text("RRLevelRangeMsg3"),
         kept);
}

void TZebRRSetupForm::ApplyNewSetting() {
  TZebService& service = Service();
  service.SetSetupValue(kResistorType, resistor_type_);
  service.SetSetupValue(kThresholdLevel, threshold_level_);
  CloseWith(mrOk);
}

}  // namespace tav
