/*
 * Edits a motor's mounting, stroke geometry and friction as raw integer copies of the drive's
 * values. Setup must run first: it loads the copies and the units through which texts are
 * converted. Leaving an edit turns its text into a raw value, compares it with limits worked out
 * from the other copies, stores it and redraws through UpdateView. Geometry limits that depend on
 * other fields only warn, so the fields can be entered in any order; OKBtnClick then tests the
 * whole travel before ApplyNewSetting writes the copies to the service and closes.
 */
#include "edition/forms/setup/zeb_act_setup_mp_motor_form.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "data/units/device_unit.h"
#include "edition/service/zeb_service.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {
constexpr int32_t kForceUnit = 9;
constexpr int32_t kViscousUnit = 17;
// Upper limits in SI units. CheckFriction converts them to raw drive units before comparing, so
// they hold whichever unit system is displayed.
constexpr double kMaxDryFrictionNewtons = 1000;
constexpr double kMaxViscousFriction = 100;
constexpr int kMotorColumn = 316;
}  // namespace

// The motor's own values by UPID; the span is only read from the drive and goes back unchanged.
const std::array<std::pair<int32_t, int32_t TZebActSetupMPMotorForm::*>, 10>
    TZebActSetupMPMotorForm::kMotorValues = {{
        {8353, &TZebActSetupMPMotorForm::work_stroke_},
        {8243, &TZebActSetupMPMotorForm::span_length_},
        {8241, &TZebActSetupMPMotorForm::span_centre_},
        {8272, &TZebActSetupMPMotorForm::mounting_},
        {8259, &TZebActSetupMPMotorForm::home_in_},
        {8261, &TZebActSetupMPMotorForm::home_out_},
        {8260, &TZebActSetupMPMotorForm::gap_in_},
        {8262, &TZebActSetupMPMotorForm::gap_out_},
        {8289, &TZebActSetupMPMotorForm::dry_friction_},
        {8290, &TZebActSetupMPMotorForm::viscous_friction_},
    }};

TZebActSetupMPMotorForm::TZebActSetupMPMotorForm(TComponent* owner) : TZebActSetupForm(owner) {
  SetName("ZebActSetupMPMotorForm");
  SetClientSize(624, 584);
  const int width = HomingModeGrBox->Width();
  const auto new_group = [this, width](const char* caption, int left, int top, int height) {
    auto* group = new TGroupBox(this);
    group->SetCaption(caption);
    group->SetBounds(left, top, width, height);
    group->SetParent(this);
    return group;
  };
  MotorMountingGrBox = new_group("Motor Mounting", 8, 8, 120);
  MountingImage = NewPicture(*MotorMountingGrBox, 120, 90);
  RadioMovingSlider = NewChoice(*MotorMountingGrBox, 140, 40, mounting_, 2);
  RadioMovingSlider->SetCaption("Moving Slider");
  RadioMovingStator = NewChoice(*MotorMountingGrBox, 140, 66, mounting_, 1);
  RadioMovingStator->SetCaption("Moving Stator");

  HomingModeGrBox->SetBounds(8, 136, width, 120);
  ImageHomingMovingSlider = NewPicture(*HomingModeGrBox, 120, 90);
  ImageHomingMovingStator = NewPicture(*HomingModeGrBox, 120, 90);

  StrokeGrBox = new_group("Stroke", 8, 264, 150);
  // NewPicture puts all four pictures at the same spot, so they cover each other until UpdateView
  // leaves exactly one visible.
  StrokeMovingSliderIn = NewPicture(*StrokeGrBox, 120, 120);
  StrokeMovingSliderOut = NewPicture(*StrokeGrBox, 120, 120);
  StrokeMovingStatorIn = NewPicture(*StrokeGrBox, 120, 120);
  StrokeMovingStatorOut = NewPicture(*StrokeGrBox, 120, 120);
  WorkStrokeLbl = NewLabel(*StrokeGrBox, 140, 22, 150, "Work Stroke:");
  NewLabel(*StrokeGrBox, 140, 47, 28, "WS:");
  WorkStrokeEdt = NewEdit(*StrokeGrBox, 170, 44, [this] { WorkStrokeEdtExit(); });
  WorkStrokeUnitLbl = NewLabel(*StrokeGrBox, 256, 47, 40, "");
  GapLbl = NewLabel(*StrokeGrBox, 140, 76, 150, "Gap Hardstop-0:");
  NewLabel(*StrokeGrBox, 140, 101, 28, "G:");
  GapEdt = NewEdit(*StrokeGrBox, 170, 98, [this] { GapEdtExit(); });
  GapUnitLbl = NewLabel(*StrokeGrBox, 256, 101, 40, "");

  SHGrBox = new_group("Slider Hardstop Position", 8, 422, 120);
  SHMovingSliderIn = NewPicture(*SHGrBox, 120, 90);
  SHMovingSliderOut = NewPicture(*SHGrBox, 120, 90);
  SHMovingStatorIn = NewPicture(*SHGrBox, 120, 90);
  SHMovingStatorOut = NewPicture(*SHGrBox, 120, 90);
  SHLbl = NewLabel(*SHGrBox, 140, 22, 150, "Slider Home Position:");
  NewLabel(*SHGrBox, 140, 47, 28, "SH:");
  SHEdt = NewEdit(*SHGrBox, 170, 44, [this] { SHEdtExit(); });
  SHUnitLbl = NewLabel(*SHGrBox, 256, 47, 40, "");

  PosMonitoringGrBox->SetBounds(kMotorColumn, 8, width, 56);
  CoolingGrBox->SetBounds(kMotorColumn, 72, width, 96);
  ExtSensorGrBox->SetBounds(kMotorColumn, 176, width, 176);
  FrictionGrBox = new_group("Friction", kMotorColumn, 360, 86);
  DryFrictionLbl = NewLabel(*FrictionGrBox, 12, 24, 124, "Dry Friction:");
  // The handler captures only this and follows DryFrictionEdt and force_unit_ when it runs.
  // force_unit_ is null until Setup, so Setup must come before the user can leave this edit.
  DryFrictionEdt = NewEdit(*FrictionGrBox, 140, 21, [this] {
    CheckFriction(*DryFrictionEdt, dry_friction_, *force_unit_, kMaxDryFrictionNewtons,
                  "DryFriction");
  });
  DryFrictionUnitLbl = NewLabel(*FrictionGrBox, 226, 24, 70, "");
  ViscFrictionLbl = NewLabel(*FrictionGrBox, 12, 54, 124, "Viscous Friction:");
  ViscFrictionEdt = NewEdit(*FrictionGrBox, 140, 51, [this] {
    CheckFriction(*ViscFrictionEdt, viscous_friction_, *viscous_unit_, kMaxViscousFriction,
                  "ViscFriction");
  });
  ViscFrictionUnitLbl = NewLabel(*FrictionGrBox, 226, 54, 70, "");

  OKBtn = new TButton(this);
  OKBtn->SetCaption("OK");
  OKBtn->SetBounds(kMotorColumn + width - 162, 550, 75, 25);
  OKBtn->OnClick = [this](TComponent&) { OKBtnClick(); };
  OKBtn->SetParent(this);
  CancelBtn->SetBounds(kMotorColumn + width - 75, 550, 75, 25);
}

TImage* TZebActSetupMPMotorForm::NewPicture(TWinControl& parent, int width, int height) {
  auto* picture = new TImage(this);
  picture->SetBounds(12, 22, width, height);
  picture->SetParent(&parent);
  return picture;
}

void TZebActSetupMPMotorForm::Setup(TZebService& service, TUnitManager& units,
                                    TSLDictionary& texts) {
  CopyShared(service, units, texts);
  force_unit_ = &DriveUnit(service, kForceUnit);
  viscous_unit_ = &DriveUnit(service, kViscousUnit);
  min_work_stroke_ = service.GetMaxTableValue();
  // The same list drives this read and the write in ApplyNewSetting, so a new row covers both. The
  // array size must equal the number of rows: a spare element would hold a null member pointer and
  // be dereferenced here.
  for (const auto& [upid, copy] : kMotorValues) this->*copy = service.SetupValue(upid);

  ShowSharedCaptions("MoveIn", "MoveOut");
  MotorMountingGrBox->SetCaption(Text("MotorMounting"));
  RadioMovingSlider->SetCaption(Text("MovingSlider"));
  RadioMovingStator->SetCaption(Text("MovingStator"));
  SHGrBox->SetCaption(Text("HardStop"));
  SHLbl->SetCaption(Text("SliderHSPos"));
  StrokeGrBox->SetCaption(Text("Stroke"));
  WorkStrokeLbl->SetCaption(Text("WorkStroke"));
  FrictionGrBox->SetCaption(Text("Friction"));
  DryFrictionLbl->SetCaption(Text("DryFriction"));
  ViscFrictionLbl->SetCaption(Text("ViscousFriction"));
  OKBtn->SetCaption(Text("OK"));
  const std::string position = PositionCaption();
  for (TLabel* unit : {WorkStrokeUnitLbl, GapUnitLbl, SHUnitLbl}) unit->SetCaption(position);
  DryFrictionUnitLbl->SetCaption(force_unit_->GetCaption(System()));
  ViscFrictionUnitLbl->SetCaption(viscous_unit_->GetCaption(System()));

  const bool sensor = !service.Reduced;
  EnableControls({ExtSensorGrBox, SensorTypeLbl, RadioNone, RadioIncremental, RadioSinCos,
                  CountDirectionLbl, ResolutionLbl, ResolutionUnitLbl},
                 sensor);
  EnableControls({CountDirectionChk, ResolutionEdt}, sensor && sensor_type_ != 0);
  SelectShared();
  (mounting_ == 2 ? RadioMovingSlider : RadioMovingStator)->SetChecked(true);
  // Anything but 2 counts as a moving stator. A drive value of 0, for instance, selects that
  // button, becomes 1 here and is written back as 1 on OK.
  if (mounting_ != 2) mounting_ = 1;
  UpdateView();
  ClearModified();
}

void TZebActSetupMPMotorForm::SensorChosen(int32_t type) {
  TZebActSetupForm::SensorChosen(type);
  EnableControls({ResolutionEdt, CountDirectionChk}, type != 0);
}

void TZebActSetupMPMotorForm::UpdateView() {
  TZebActSetupForm::UpdateView();
  WorkStrokeEdt->SetText(PositionText(work_stroke_));
  // With homing mode 1 the order along the axis is hard stop, gap, zero, stroke; otherwise it is
  // stroke, maximum position, gap, hard stop. The label names the gap's two ends accordingly.
  GapLbl->SetCaption(Text(HomingIn() ? "Gap_HS_0" : "Gap_MaxPos_HS"));
  const bool slider = mounting_ == 2;
  ImageHomingMovingSlider->SetVisible(slider);
  ImageHomingMovingStator->SetVisible(!slider);
  StrokeMovingSliderIn->SetVisible(slider && HomingIn());
  StrokeMovingSliderOut->SetVisible(slider && !HomingIn());
  StrokeMovingStatorIn->SetVisible(!slider && HomingIn());
  StrokeMovingStatorOut->SetVisible(!slider && !HomingIn());
  SHMovingSliderIn->SetVisible(slider && HomingIn());
  SHMovingSliderOut->SetVisible(slider && !HomingIn());
  SHMovingStatorIn->SetVisible(!slider && HomingIn());
  SHMovingStatorOut->SetVisible(!slider && !HomingIn());
  // Each homing direction keeps its own home position and gap. Switching shows the other pair, and
  // OK writes both pairs.
  SHEdt->SetText(PositionText(HomingIn() ? home_in_ : home_out_));
  GapEdt->SetText(PositionText(HomingIn() ? gap_in_ : gap_out_));
  DryFrictionEdt->SetText(force_unit_->RawToText(System(), dry_friction_));
  ViscFrictionEdt->SetText(viscous_unit_->RawToText(System(), viscous_friction_));
}

void TZebActSetupMPMotorForm::Warn(const std::string& key, int64_t limit) {
  MessageDlg(Text(key + "1") + PositionText(limit) + PositionCaption() + Text(key + "2"),
             mtWarning, mbOK);
}

void TZebActSetupMPMotorForm::WorkStrokeEdtExit() {
  const std::string kept = PositionText(work_stroke_);
  const std::optional<int64_t> typed = ReadEdit(*WorkStrokeEdt, PositionUnit(), System(), kept);
  if (!typed) return;
  // Unlike the upper limit, this one is firm: a smaller stroke is refused and the previous text
  // handed back, while a stroke equal to the minimum is accepted.
  if (*typed < min_work_stroke_) {
    Refuse(*WorkStrokeEdt,
           Text("MinWorkStrokeMsg1") + PositionText(min_work_stroke_) + PositionCaption() +
               Text("MinWorkStrokeMsg2"),
           kept);
    return;
  }
  // The room left in the span once the gap is taken off. With L = 1000 and Z = 500 the span runs
  // from 0 to 1000: SH = 100 and G = 50 give 500 + 500 - 100 - 50 = 850, and in the other
  // direction SH = 900 gives 900 + 500 - 500 - 50 = 850. Typing 851 warns but is still stored.
  const int64_t limit = HomingIn() ? Half() + span_centre_ - home_in_ - gap_in_
                                   : home_out_ + Half() - span_centre_ - gap_out_;
  if (*typed > limit) Warn(HomingIn() ? "MaxWorkStrokeInMsg" : "MaxWorkStrokeOutMsg", limit);
  Store(work_stroke_, *typed);
  UpdateView();
}

void TZebActSetupMPMotorForm::GapEdtExit() {
  int32_t& gap = HomingIn() ? gap_in_ : gap_out_;
  const std::string kept = PositionText(gap);
  const std::optional<int64_t> typed = ReadEdit(*GapEdt, PositionUnit(), System(), kept);
  if (!typed) return;
  if (*typed <= 0) {
    Refuse(*GapEdt, Text("MinGapMsg"), kept);
    return;
  }
  // The same inequality as for the work stroke, solved for the gap: with the span 0 to 1000, SH =
  // 100 and WS = 800 the limit is 500 + 500 - 100 - 800 = 100.
  const int64_t limit = HomingIn() ? Half() + span_centre_ - home_in_ - work_stroke_
                                   : home_out_ + Half() - span_centre_ - work_stroke_;
  if (*typed > limit) Warn(HomingIn() ? "MaxGapInMsg" : "MaxGapOutMsg", limit);
  Store(gap, *typed);
  UpdateView();
}

void TZebActSetupMPMotorForm::SHEdtExit() {
  int32_t& home = HomingIn() ? home_in_ : home_out_;
  const std::string kept = PositionText(home);
  const std::optional<int64_t> typed = ReadEdit(*SHEdt, PositionUnit(), System(), kept);
  if (!typed) return;
  // The home position must leave room for gap and stroke on the side they extend to. With the span
  // 0 to 1000, WS = 800 and G = 50, homing mode 1 allows 0 to 150 and the other direction 850 to
  // 1000. Widening the centre first keeps the addition of stroke and gap out of 32-bit arithmetic.
  const int64_t lowest = HomingIn() ? int64_t{span_centre_} - Half()
                                    : int64_t{span_centre_} + work_stroke_ + gap_out_ - Half();
  const int64_t highest = HomingIn() ? span_centre_ + Half() - work_stroke_ - gap_in_
                                     : span_centre_ + Half();
  if (*typed < lowest) {
    Warn("MinSHMsg", lowest);
  } else if (*typed > highest) {
    Warn("MaxSHMsg", highest);
  }
  Store(home, *typed);
  UpdateView();
}

void TZebActSetupMPMotorForm::CheckFriction(TEdit& edit, int32_t& value, const TDeviceUnit& unit,
                                            double max_si, const std::string& key) {
  const std::string kept = unit.RawToText(System(), value);
  const std::optional<int64_t> typed = ReadEdit(edit, unit, System(), kept);
  // An unchanged value leaves before the range check, so a friction the drive already holds beyond
  // the limit is not refused just because the user passed through the edit.
  if (!typed || *typed == value) return;
  const int64_t maximum = unit.ScaledToRaw(usSI, max_si);
  if (*typed < 0) {
    Refuse(edit, Text("Min" + key + "Msg"), kept);
  } else if (*typed > maximum) {
    Refuse(edit,
           Text("Max" + key + "Msg1") + unit.RawToText(System(), maximum) +
               unit.GetCaption(System()) + Text("Max" + key + "Msg2"),
           kept);
  } else {
    Store(value, *typed);
    UpdateView();
  }
}

bool TZebActSetupMPMotorForm::FinalStrokeCheck() const {
  // The ends of the whole travel, gap included, starting from the hard stop. With SH = 100, G = 50
  // and WS = 850 homing mode 1 gives 100 to 1000, which still passes for a span of 0 to 1000
  // because the ends count as inside.
  const int64_t lower = HomingIn() ? int64_t{home_in_}
                                   : int64_t{home_out_} - gap_out_ - work_stroke_;
  const int64_t upper = HomingIn() ? int64_t{home_in_} + gap_in_ + work_stroke_
                                   : int64_t{home_out_};
  return lower >= span_centre_ - Half() && upper <= span_centre_ + Half();
}

void TZebActSetupMPMotorForm::OKBtnClick() {
  // The question appears only when the check fails, and any answer but Yes applies nothing and
  // leaves the dialog open.
  if (FinalStrokeCheck() ||
      MessageDlg(Text("FinalStrokeTestMsg"), mtConfirmation, mbYesNo) == mrYes) {
    ApplyNewSetting();
  }
}

void TZebActSetupMPMotorForm::ApplyNewSetting() {
  ApplyShared();
  TZebService& service = Service();
  // Until this loop the exit checks have changed only the form's copies, so cancelling leaves the
  // motor values in the service as they were.
  for (const auto& [upid, copy] : kMotorValues) service.SetSetupValue(upid, this->*copy);
  CloseWith(mrOk);
}

}  // namespace tav
