/*
 * Builds the controls common to the actuator dialogs and runs them on working copies of the
 * drive's setup values. CopyShared reads the values from the service, ShowSharedCaptions and
 * SelectShared bring texts and copies onto the controls, and ApplyShared writes the copies back.
 * In between, the buttons and edits change only the copies. CopyShared has to come first, because
 * the captions, the position texts and the limits all need the position unit it stores. Selecting
 * buttons by program can run their handlers and so mark the dialog as modified.
 */
#include "edition/forms/setup/zeb_act_setup_form.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "data/units/device_unit.h"
#include "edition/service/zeb_service.h"

namespace tav {

namespace {
constexpr int32_t kHomingMode = 8256;
constexpr int32_t kCooling = 8304;
constexpr int32_t kSensorType = 8321;
constexpr int32_t kCountDirection = 8336;
constexpr int32_t kResolution = 8339;
constexpr int32_t kInTargetRange = 8358;
// Both limits are given in metres, independent of the unit system on display; CopyShared converts
// them to raw values for the checks.
constexpr double kMaxInTargetMetres = 0.01;
constexpr double kMaxResolutionMetres = 0.001;
// A raw value, stored without conversion.
constexpr int32_t kReducedResolution = 10;
constexpr int kActGroupWidth = 300;
}  // namespace

// The captions set here are replaced by ShowSharedCaptions, except for the "+/-" label. CancelBtn
// gets no bounds; the derived dialog has to place it.
TZebActSetupForm::TZebActSetupForm(TComponent* owner) : TZebSetupForm(owner, "ActSetupCancelMsg") {
  SetCaption("Actuator Setup");
  // Each group starts at the same corner with the common width; a derived dialog moves those that
  // belong elsewhere.
  const auto new_group = [this](const char* caption, int height) {
    auto* group = new TGroupBox(this);
    group->SetCaption(caption);
    group->SetBounds(8, 8, kActGroupWidth, height);
    group->SetParent(this);
    return group;
  };
  HomingModeGrBox = new_group("Homing", 120);
  RadioHomeIn = NewChoice(*HomingModeGrBox, 140, 40, homing_mode_, 1);
  RadioHomeIn->SetCaption("Move In");
  RadioHomeOut = NewChoice(*HomingModeGrBox, 140, 66, homing_mode_, 2);
  RadioHomeOut->SetCaption("Move Out");

  PosMonitoringGrBox = new_group("Position Monitoring", 56);
  InTargetPosRangeLbl = NewLabel(*PosMonitoringGrBox, 12, 24, 96, "In Target Range:");
  NewLabel(*PosMonitoringGrBox, 112, 24, 24, "+/-");
  InTargetPosRangeEdt =
      NewEdit(*PosMonitoringGrBox, 140, 21, [this] { InTargetPosRangeEdtExit(); });
  InTargetPosUnitLbl = NewLabel(*PosMonitoringGrBox, 226, 24, 60, "");

  CoolingGrBox = new_group("Motor Cooling", 96);
  RadioFlange = NewChoice(*CoolingGrBox, 12, 22, cooling_, 1);
  RadioFlange->SetCaption("Standard Flange");
  RadioFan = NewChoice(*CoolingGrBox, 12, 46, cooling_, 2);
  RadioFan->SetCaption("Fan Cooling");
  RadioWater = NewChoice(*CoolingGrBox, 12, 70, cooling_, 3);
  RadioWater->SetCaption("Water Cooling");

  ExtSensorGrBox = new_group("External Position Sensor", 176);
  SensorTypeLbl = NewLabel(*ExtSensorGrBox, 12, 24, 100, "Sensor Type:");
  // The sensor buttons do not use NewChoice: their handler goes through the virtual SensorChosen,
  // so that a derived dialog can react to the type.
  const auto new_sensor = [this](int top, int32_t type, const char* caption) {
    auto* radio = new TRadioButton(this);
    radio->SetCaption(caption);
    radio->SetBounds(120, top, 170, 19);
    radio->OnClick = [this, type](TComponent&) { SensorChosen(type); };
    radio->SetParent(ExtSensorGrBox);
    return radio;
  };
  RadioNone = new_sensor(22, 0, "None");
  RadioIncremental = new_sensor(44, 1, "Incremental AB");
  RadioSinCos = new_sensor(66, 2, "Analog Sin/Cos");
  ResolutionLbl = NewLabel(*ExtSensorGrBox, 12, 96, 276, "Resolution (1/4 Period Length):");
  ResolutionEdt = NewEdit(*ExtSensorGrBox, 12, 116, [this] { ResolutionEdtExit(); });
  ResolutionUnitLbl = NewLabel(*ExtSensorGrBox, 98, 119, 60, "");
  CountDirectionLbl = NewLabel(*ExtSensorGrBox, 12, 148, 100, "Count Direction:");
  CountDirectionChk = new TCheckBox(this);
  CountDirectionChk->SetCaption("Inverted");
  CountDirectionChk->SetBounds(120, 146, 170, 19);
  CountDirectionChk->OnClick = [this](TComponent&) {
    count_direction_ = CountDirectionChk->Checked() ? 1 : 0;
  };
  CountDirectionChk->SetParent(ExtSensorGrBox);

  CancelBtn = new TButton(this);
  CancelBtn->SetCaption("Cancel");
  CancelBtn->OnClick = [this](TComponent&) { CancelBtnClick(); };
  CancelBtn->SetParent(this);
}

// The handler captures copy by reference, so it has to be a member of the form; a local variable
// would be gone by the time of the click.
TRadioButton* TZebActSetupForm::NewChoice(TWinControl& parent, int left, int top, int32_t& copy,
                                          int32_t value) {
  auto* radio = new TRadioButton(this);
  radio->SetBounds(left, top, 150, 19);
  radio->OnClick = [this, &copy, value](TComponent&) {
    // This also happens when SelectShared selects the button by program, so a dialog clears the
    // modified state after its setup.
    SetModified();
    copy = value;
    UpdateView();
  };
  radio->SetParent(&parent);
  return radio;
}

TLabel* TZebActSetupForm::NewLabel(TWinControl& parent, int left, int top, int width,
                                   const std::string& caption) {
  auto* label = new TLabel(this);
  label->SetCaption(caption);
  label->SetBounds(left, top, width, 17);
  label->SetParent(&parent);
  return label;
}

TEdit* TZebActSetupForm::NewEdit(TWinControl& parent, int left, int top,
                                 std::function<void()> check) {
  auto* edit = new TEdit(this);
  edit->SetBounds(left, top, 80, 23);
  edit->SetParent(&parent);
  BindEdit(*edit, std::move(check));
  return edit;
}

void TZebActSetupForm::CopyShared(TZebService& service, TUnitManager& units,
                                  TSLDictionary& texts) {
  // Comes before the reads because the texts, the service and the unit system used elsewhere in
  // the form are taken from what is kept here.
  Keep(service, units, texts);
  // Only the address is kept, so the unit has to outlive the use of the dialog.
  position_unit_ = &DriveUnit(service, kPositionUnit);
  homing_mode_ = service.SetupValue(kHomingMode);
  in_target_range_ = service.SetupValue(kInTargetRange);
  cooling_ = service.SetupValue(kCooling);
  // Raw limits let the exit handlers compare whole numbers, whichever unit system the text was
  // typed in.
  max_in_target_range_ = position_unit_->ScaledToRaw(usSI, kMaxInTargetMetres);
  max_resolution_ = position_unit_->ScaledToRaw(usSI, kMaxResolutionMetres);
  // These defaults stand for the reduced variant, where the three sensor values are not read;
  // otherwise the block below overwrites them.
  sensor_type_ = 0;
  count_direction_ = 0;
  resolution_ = kReducedResolution;
  if (!service.Reduced) {
    sensor_type_ = service.SetupValue(kSensorType);
    count_direction_ = service.SetupValue(kCountDirection);
    resolution_ = service.SetupValue(kResolution);
  }
}

void TZebActSetupForm::ShowSharedCaptions(const std::string& home_in_key,
                                          const std::string& home_out_key) {
  SetCaption(Text("ActSetupWindowTitle"));
  HomingModeGrBox->SetCaption(Text("HomingMode"));
  RadioHomeIn->SetCaption(Text(home_in_key));
  RadioHomeOut->SetCaption(Text(home_out_key));
  PosMonitoringGrBox->SetCaption(Text("PositionMonitoring"));
  InTargetPosRangeLbl->SetCaption(Text("InTargetPosRange"));
  CoolingGrBox->SetCaption(Text("MotorCooling"));
  RadioFlange->SetCaption(Text("FlangeCooling"));
  RadioFan->SetCaption(Text("FanCooling"));
  RadioWater->SetCaption(Text("WaterCooling"));
  ExtSensorGrBox->SetCaption(Text("ExternalSensor"));
  SensorTypeLbl->SetCaption(Text("SensorType"));
  RadioNone->SetCaption(Text("SensorNone"));
  RadioIncremental->SetCaption(Text("SensorIncremental"));
  RadioSinCos->SetCaption(Text("SensorSinCos"));
  CountDirectionLbl->SetCaption(Text("CountDirection"));
  CountDirectionChk->SetCaption(Text("NegativeDirection"));
  ResolutionLbl->SetCaption(Text("Resolution"));
  CancelBtn->SetCaption(Text("Cancel"));
  InTargetPosUnitLbl->SetCaption(PositionCaption());
  // Always Metric, to match the text UpdateView writes beside it, while the in-target unit follows
  // the current unit system.
  ResolutionUnitLbl->SetCaption(position_unit_->GetCaption(usMetric));
}

void TZebActSetupForm::SelectShared() {
  (homing_mode_ == 1 ? RadioHomeIn : RadioHomeOut)->SetChecked(true);
  // Another cooling value selects none, also after a showing that had one.
  const std::array<TRadioButton*, 3> coolings = {RadioFlange, RadioFan, RadioWater};
  for (TRadioButton* radio : coolings) radio->SetChecked(false);
  // Values start at 1 and the array at 0: cooling 2 selects coolings[1], the fan. A value such as
  // 0 or 4 would index outside the array and leaves all three off.
  if (cooling_ >= 1 && cooling_ <= 3) coolings[cooling_ - 1]->SetChecked(true);
  const std::array<TRadioButton*, 3> sensors = {RadioNone, RadioIncremental, RadioSinCos};
  // Here the type is the index itself, 0 to 2; for another type the selection stays as it was.
  if (sensor_type_ >= 0 && sensor_type_ <= 2) sensors[sensor_type_]->SetChecked(true);
  CountDirectionChk->SetChecked(count_direction_ != 0);
  // The handler of RadioHomeOut stores 2 only if it runs, which it does not when the button was
  // already selected from an earlier showing. This line covers that case: a mode of 0 is shown as
  // "out" and is also written back as 2.
  if (homing_mode_ != 1) homing_mode_ = 2;
}

void TZebActSetupForm::SensorChosen(int32_t type) {
  SetModified();
  sensor_type_ = type;
}

// Rewrites both edits from the copies, so whatever was typed but not stored is replaced.
void TZebActSetupForm::UpdateView() {
  InTargetPosRangeEdt->SetText(PositionText(in_target_range_));
  ResolutionEdt->SetText(position_unit_->RawToText(usMetric, resolution_));
}

// The point where the copies reach the service; until then the handlers of this class leave its
// values alone.
void TZebActSetupForm::ApplyShared() {
  TZebService& service = Service();
  service.SetSetupValue(kHomingMode, homing_mode_);
  service.SetSetupValue(kCooling, cooling_);
  service.SetSetupValue(kInTargetRange, in_target_range_);
  service.SetSetupValue(kSensorType, sensor_type_);
  service.SetSetupValue(kCountDirection, count_direction_);
  service.SetSetupValue(kResolution, resolution_);
}

std::string TZebActSetupForm::PositionText(int64_t raw) const {
  return position_unit_->RawToText(System(), raw);
}

std::string TZebActSetupForm::PositionCaption() const {
  return position_unit_->GetCaption(System());
}

// Reads the typed text in the current unit system and stores it only if it is a new value within
// the limits. The text of the stored value is passed along so that the edit can return to it.
void TZebActSetupForm::InTargetPosRangeEdtExit() {
  const std::string kept = PositionText(in_target_range_);
  const std::optional<int64_t> typed =
      ReadEdit(*InTargetPosRangeEdt, *position_unit_, System(), kept);
  // Without a usable number, or with the value already stored, there is nothing to check or to
  // mark as changed.
  if (!typed || *typed == in_target_range_) return;
  // Both ends are allowed: 0 and the raw value of 0.01 m, that is 10 mm, pass; anything above or
  // below is refused.
  if (*typed < 0 || *typed > max_in_target_range_) {
    const std::string unit = PositionCaption();
    // The message is put together from three texts around the two bounds, each with its unit, so
    // the user sees the range in the units being typed.
    Refuse(*InTargetPosRangeEdt,
           Text("InPosRangeMsg1") + "0 " + unit + Text("InPosRangeMsg2") +
               PositionText(max_in_target_range_) + " " + unit + Text("InPosRangeMsg3"),
           kept);
    return;
  }
  Store(in_target_range_, *typed);
  // Shows the stored value in the unit's own format instead of the text as typed.
  UpdateView();
}

// Works like the in-target check, but reads, compares and reports in Metric whatever the current
// unit system; reading with System() would misinterpret the number next to its Metric unit. The
// upper limit is the raw value of 0.001 m, 1 mm.
void TZebActSetupForm::ResolutionEdtExit() {
  const std::string kept = position_unit_->RawToText(usMetric, resolution_);
  const std::optional<int64_t> typed = ReadEdit(*ResolutionEdt, *position_unit_, usMetric, kept);
  if (!typed || *typed == resolution_) return;
  if (*typed < 0 || *typed > max_resolution_) {
    const std::string unit = position_unit_->GetCaption(usMetric);
    Refuse(*ResolutionEdt,
           Text("ResolutionRangeMsg1") + "0 " + unit + Text("ResolutionRangeMsg2") +
               position_unit_->RawToText(usMetric, max_resolution_) + " " + unit +
               Text("ResolutionRangeMsg3"),
           kept);
    return;
  }
  Store(resolution_, *typed);
  UpdateView();
}

}  // namespace tav
