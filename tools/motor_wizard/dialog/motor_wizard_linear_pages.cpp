// The callbacks of the linear motor's pages (PageIDs 0 to 8).
#include <cmath>
#include <numbers>
#include <string>

#include "tools/motor_wizard/dialog/motor_wizard_dialog.h"
#include "tools/motor_wizard/mot_wiz_manager.h"
#include "tools/motor_wizard/wiz_items.h"

namespace tav {

namespace {

// Appends the colon in code, so the looked-up text itself carries none. Headings and info texts on
// these pages call WizardText directly instead.
std::string WithColon(const std::string& key) { return WizardText(key) + ":"; }

// The orientation pictures' bins: upper bounds in degrees, each bin above the previous bound.
constexpr double kOrientationBounds[] = {-85, -55, -35, -2, 2, 35, 55, 85, 100};

}  // namespace

// Fills in what does not depend on the current choices: captions and the contents of the three
// combo boxes. Which of these controls are visible is decided in ShowActuatorPage. Both notch
// labels get the same text, because only the one beside the visible picture is shown.
void TMotorWizardDialog::UpdateActuatorPage() {
  ADFFileLabel->SetCaption(manager_.AdfName + ".adf");
  ChangeBtn->SetCaption(WizardText("Change_Actuator") + " ...");
  StatorSubTypeLabel->SetCaption(WithColon("Stator"));
  FillComboBox(*StatorCbo, "StatorSubType");
  SliderTypeLabel->SetCaption(WithColon("Slider"));
  FillComboBox(*SliderCbo, "Slider");
  SliderInfoTextLabel->SetCaption(WizardText("SliderInfoText"));
  // The direction's caption comes from the parameter itself rather than from a text key, so a
  // missing parameter leaves the label as it was.
  if (const TWizardParameter* direction = manager_.GetParameter("Slider_Direction")) {
    SliderDirectionLabel->SetCaption(direction->GetCaption() + ":");
  }
  FillComboBox(*SliderDirCbo, "Slider_Direction");
  SliderDirectionInfoTextLabel->SetCaption(WizardText("SliderDirectionInfoText"));
  ForceAxisLabel->SetCaption(WizardText("Force"));
  StrokeAxisLabel->SetCaption(WizardText("Stroke"));
  NotchRegularLabel->SetCaption(WizardText("Notch"));
  NotchReversedLabel->SetCaption(WizardText("Notch"));
}

// Walks the choices in their order of dependence: stator, slider, direction. At the first one
// still open it marks that entry and the ones depending on it as errors, hides the later controls
// and returns. Only the open choice gets the "Please_select" text; the choices after it get an
// empty one, which replaces a prompt left from an earlier pass. Each stage has to undo the error
// marks of the stages before it, since the user may move forwards or backwards through the
// choices.
void TMotorWizardDialog::ShowActuatorPage() {
  const std::string please_select = WizardText("Please_select");
  const std::initializer_list<TControl*> slider_controls = {SliderTypeLabel, SliderCbo,
                                                            SliderInfoTextLabel};
  const std::initializer_list<TControl*> direction_controls = {
      SliderDirectionLabel, SliderDirCbo, SliderDirectionInfoTextLabel};
  const std::initializer_list<TControl*> pictures = {ImageRegular,      ImageReversed,
                                                     NotchRegularLabel, NotchReversedLabel,
                                                     StrokeAxisLabel,   ForceAxisLabel};
  // These entries depend on the slider and are set or cleared as one group. Slider_Name and
  // Slider_Direction stay out of it because they also carry a message.
  const auto slider_items = [this](bool error) {
    for (const char* name : {"Slider_ArtNr", "Slider_Length", "Slider_Mass", "Motor_Name",
                             "RelativeEdgeForce", "Maximal_Stroke", "Shortened_Stroke",
                             "Force_Constant"}) {
      SetError(name, error);
    }
  };
  if (StatorCbo->ItemIndex() < 0) {
    SetError("Stator_Name", true, please_select);
    // Zero_Position is marked here with the stator's entries but is not cleared together with them
    // at the next stage. It stays in error until the direction is chosen as well.
    for (const char* name : {"Stator_ArtNr", "Stator_Length", "Stator_Mass", "Zero_Position"}) {
      SetError(name, true);
    }
    SetError("Slider_Name", true, std::string());
    SetError("Slider_Direction", true, std::string());
    slider_items(true);
    ShowControls(slider_controls, false);
    ShowControls(direction_controls, false);
    ShowControls(pictures, false);
    return;
  }
  SetError("Stator_Name", false, std::string());
  for (const char* name : {"Stator_ArtNr", "Stator_Length", "Stator_Mass"}) {
    SetError(name, false);
  }
  // The slider's controls appear as soon as a stator is selected, before the slider is tested,
  // because the user needs them to make that choice.
  ShowControls(slider_controls, true);
  if (SliderCbo->ItemIndex() < 0) {
    SetError("Slider_Name", true, please_select);
    SetError("Slider_Direction", true, std::string());
    SetError("Zero_Position", true);
    slider_items(true);
    ShowControls(direction_controls, false);
    ShowControls(pictures, false);
    return;
  }
  SetError("Slider_Name", false, std::string());
  slider_items(false);
  // From here on both the stator and the slider are selected, so the direction can be offered. The
  // pictures still wait for the direction itself.
  ShowControls(direction_controls, true);
  if (SliderDirCbo->ItemIndex() < 0) {
    ShowControls(pictures, false);
    SetError("Slider_Direction", true, please_select);
    SetError("Zero_Position", true);
    return;
  }
  // Choice 0 is the regular direction and any other value counts as reversed. One flag drives both
  // calls below, so exactly one picture is visible together with its own notch label; the axis
  // labels belong to both pictures.
  const bool regular = ChoiceOf("Slider_Direction") == 0;
  ShowControls({ImageRegular, NotchRegularLabel}, regular);
  ShowControls({ImageReversed, NotchReversedLabel}, !regular);
  ShowControls({StrokeAxisLabel, ForceAxisLabel}, true);
  SetError("Slider_Direction", false, std::string());
  SetError("Zero_Position", false);
}

// Tests the same three boxes as ShowActuatorPage, so it returns true exactly when that method
// would get past all its early returns. A negative ItemIndex means nothing is selected.
bool TMotorWizardDialog::CheckActuatorPage() {
  return StatorCbo->ItemIndex() >= 0 && SliderCbo->ItemIndex() >= 0 &&
         SliderDirCbo->ItemIndex() >= 0;
}

void TMotorWizardDialog::UpdateCoolingPage() {
  FlangeLabel->SetCaption(WizardText("Cooling_Flange"));
  FlangeTypeLabel->SetCaption(WithColon("Type"));
  FillComboBox(*FlangeCbo, "Flange");
  FlangeInfoTextLabel->SetCaption(WizardText("FlangeInfoText"));
}

// Shows an example for the selected flange. A missing parameter, a value without an entry and an
// entry without a description all leave the string empty, and the label is then cleared instead of
// showing the lead-in words alone.
void TMotorWizardDialog::ShowCoolingPage() {
  std::string description;
  if (auto* flange = dynamic_cast<TWizParEnum*>(manager_.GetParameter("Flange"))) {
    const int32_t entry = flange->IndexOfValue(flange->Value);
    if (entry >= 0) description = flange->GetEntryDescription(entry);
  }
  FlangeSelDescriptionLabel->SetCaption(
      description.empty() ? "" : WizardText("For_Example") + " " + description);
}

// Both cable segments have the same set of controls, so the shared captions are set in loops over
// the label pairs. The boxes are bound one by one, because each has its own parameter name.
void TMotorWizardDialog::UpdateCablePage() {
  Cable1Label->SetCaption(WizardText("First_Ext_Cable_Seg"));
  Cable2Label->SetCaption(WizardText("Second_Ext_Cable_Seg"));
  for (TLabel* label : {Cable1TypeLabel, Cable2TypeLabel}) label->SetCaption(WithColon("Type"));
  for (TLabel* label : {Cable1LengthLabel, Cable2LengthLabel}) {
    label->SetCaption(WithColon("Length"));
  }
  for (TLabel* label : {Cable1SectionLabel, Cable2SectionLabel}) {
    label->SetCaption(WithColon("Cross_Section"));
  }
  ExtensionCableInfoTextLabel->SetCaption(WizardText("ExtensionCableInfoText"));
  FillComboBox(*Cable1Type, "Cable1_Type");
  FillComboBox(*Cable1Section, "Cable1_Section");
  UpdateEditBox(*Cable1Length, Cable1LengthUnit, "Cable1_Length");
  FillComboBox(*Cable2Type, "Cable2_Type");
  FillComboBox(*Cable2Section, "Cable2_Section");
  UpdateEditBox(*Cable2Length, Cable2LengthUnit, "Cable2_Length");
}

// Type 0 hides both length and cross-section, type 1 shows both, and any other type shows the
// length alone. The existence test comes first, so a segment whose type parameter is absent keeps
// the visibility it had.
void TMotorWizardDialog::ShowCablePage() {
  if (manager_.ParameterExists("Cable1_Type")) {
    const int32_t type = ChoiceOf("Cable1_Type");
    ShowControls({Cable1Section, Cable1SectionLabel}, type == 1);
    ShowControls({Cable1LengthLabel, Cable1Length, Cable1LengthUnit}, type != 0);
  }
  if (manager_.ParameterExists("Cable2_Type")) {
    const int32_t type = ChoiceOf("Cable2_Type");
    ShowControls({Cable2Section, Cable2SectionLabel}, type == 1);
    ShowControls({Cable2LengthLabel, Cable2Length, Cable2LengthUnit}, type != 0);
  }
}

void TMotorWizardDialog::UpdateExtSensorPage() {
  ExtPosSensorLabel->SetCaption(WizardText("Ext_Pos_Sensor"));
  ExtSensorTypeLabel->SetCaption(WithColon("Type"));
  CountDirLabel->SetCaption(WithColon("Count_Direction"));
  ExtSensResLabel->SetCaption(WithColon("Sensor_Resolution"));
  ExtSensorInfoTextLabel->SetCaption(WizardText("ExtSensorInfoText"));
  FillComboBox(*ExtSensorTypeCbo, "ExtSensor_Type");
  FillComboBox(*ExtSensorDirCbo, "ExtSensor_Direction");
  UpdateEditBox(*ExtSensorResEdit, ResUnitLabel, "ExtSensor_Resolution");
}

// Type 0 hides all the inputs. Type 7 keeps the resolution but has no counting direction to
// choose. Only types 1, 2 and 4 have a picture; for the others all three pictures are hidden.
void TMotorWizardDialog::ShowExtSensorPage() {
  const int32_t type = ChoiceOf("ExtSensor_Type");
  ShowControls({ExtSensorDirCbo, CountDirLabel}, type != 0 && type != 7);
  ShowControls({ExtSensorResEdit, ResUnitLabel, ExtSensResLabel}, type != 0);
  SineCosineImg->SetVisible(type == 2);
  ABEncImg->SetVisible(type == 1);
  ABZEncImg->SetVisible(type == 4);
}

// Binds the load page's boxes to their parameters. The degree signs in the orientation caption are
// hex escapes, which take in every hex digit that follows, so the character after each of them
// must not be a digit or a letter from A to F. Here they are followed by a dot and a bracket.
void TMotorWizardDialog::UpdateLoadPage() {
  MechLayoutLabel->SetCaption(WizardText("Mechanical_Layout"));
  MovingMotorPartLabel->SetCaption(WithColon("Moving_Motor_Part"));
  // The code page's degree sign.
  OrientationLabel->SetCaption(WizardText("Orientation") + " (-90\xB0..+90\xB0):");
  MovingMassLabel->SetCaption(WizardText("Moving_Mass"));
  MotorMassLabel->SetCaption(WithColon("Motor_Mass"));
  AddLoadMassLabel->SetCaption(WithColon("Additional_Load_Mass"));
  FrictionForcesLabel->SetCaption(WizardText("Friction_Forces"));
  DryFrictionLabel->SetCaption(WithColon("Dry_Friction"));
  MagSpringForceLabel->SetCaption(WizardText("MagSpring_Force"));
  // Takes the caption from the parameter, so the label names it as the parameter does. If the
  // parameter is missing, the label keeps its former text.
  const auto caption_of = [this](TLabel* label, const char* name) {
    if (const TWizardParameter* parameter = manager_.GetParameter(name)) {
      label->SetCaption(parameter->GetCaption() + ":");
    }
  };
  caption_of(ViscousFrictionLabel, "Viscous_Friction");
  caption_of(ConstForceLabel, "Constant_Force");
  caption_of(ForceDirectionLabel, "Force_Direction");
  FillComboBox(*ForceDirectionCbo, "Force_Direction");
  FillComboBox(*MovePartCbo, "Move_Part");
  UpdateValueBox(*MotorMassEdit, *MotorMassUnit, "TotalMoved_Motor_Mass");
  UpdateEditBox(*AddLoadEdit, AddLoadUnit, "Additional_Mass");
  UpdateEditBox(*OrientationEdit, OrientationUnit, "Orientation");
  UpdateEditBox(*ViscousFrictionEdit, ViscousFrictionUnit, "Viscous_Friction");
  UpdateEditBox(*DryFrictionEdit, DryFrictionUnit, "Dry_Friction");
  UpdateEditBox(*ConstForceEdit, ConstForceUnit, "Constant_Force");
}

// The caption of the motor mass is the text of the moving part chosen in MovePartCbo, so that box
// must be filled before this runs; UpdateLoadPage does so.
void TMotorWizardDialog::ShowLoadPage() {
  ShowOrientation(*MotorMassLabel, MovePartCbo->Text() + ":");
}

// Differs from ShowLoadPage only in the caption: the mass is named as the module's, with the
// moving part given in brackets as included.
void TMotorWizardDialog::ShowModuleLoadPage() {
  ShowOrientation(*MotorMassLabel, WizardText("Module_Mass") + " (" + WizardText("Inclusive") +
                                       " " + MovePartCbo->Text() + "):");
}

// Refreshes the mass and the orientation and shows the one picture that fits the moving part and
// the angle. The parameter is converted from radians to degrees before it is compared with the
// bins. An angle of 0.5 is about 28.6 degrees: it lies above the bound 2 and not above 35, so bin
// 5 is shown.
void TMotorWizardDialog::ShowOrientation(TLabel& mass_label, const std::string& mass_caption) {
  UpdateValueBox(*MotorMassEdit, *MotorMassUnit, "TotalMoved_Motor_Mass");
  mass_label.SetCaption(mass_caption);
  UpdateEditBox(*OrientationEdit, OrientationUnit, "Orientation");
  const double degrees = NumberOf("Orientation") * 180.0 / std::numbers::pi;
  // Picks the row of OrientationImages: 0 for choice 0, 1 for any other value. An unexpected
  // choice therefore cannot index past the two rows.
  const int moving = ChoiceOf("Move_Part") == 0 ? 0 : 1;
  int shown = -1;
  // Pictures exist for angles above -100 and up to 100 degrees. Outside that range shown stays -1
  // and no picture appears.
  if (degrees > -100) {
    for (int bin = 0; bin < 9; ++bin) {
      // The first bound that is not exceeded wins, which works only while the table is in
      // ascending order. An angle equal to a bound belongs to the lower bin: 2 degrees gives bin
      // 4, as 0 does, and 90 gives bin 8.
      if (degrees <= kOrientationBounds[bin]) {
        shown = bin;
        break;
      }
    }
  }
  // All 18 pictures are hidden first, since the one visible before may belong to the other moving
  // part or to another bin.
  for (int part = 0; part < 2; ++part) {
    for (int bin = 0; bin < 9; ++bin) OrientationImages[part][bin]->SetVisible(false);
  }
  if (shown >= 0) OrientationImages[moving][shown]->SetVisible(true);
}

void TMotorWizardDialog::UpdateControllerPage() {
  PIDSettingsLabel->SetCaption(WizardText("PID_Setting"));
  P_Gain->SetCaption(WithColon("P_Gain"));
  D_Gain->SetCaption(WithColon("D_Gain"));
  I_Gain->SetCaption(WithColon("I_Gain"));
  NoiseFilterLabel->SetCaption(WithColon("Noise_Filter"));
  NoiseDeadBand->SetCaption(WizardText("Dead_Band"));
  NoiseFilterChkBox->SetCaption(WizardText("EnableNoiseFilter"));
  UpdateEditBox(*P_GainEdit, P_GainUnit, "P_Gain_SetA");
  UpdateEditBox(*D_GainEdit, D_GainUnit, "D_Gain_SetA");
  UpdateEditBox(*I_GainEdit, I_GainUnit, "I_Gain_SetA");
  UpdateEditBox(*NoiseDeadBandEdit, NoiseDeadBandUnit, "NoiseDeadBandSetA");
  SoftBtn->SetCaption(WizardText("Set_Default_Soft"));
  StiffBtn->SetCaption(WizardText("Set_Default_Stiff"));
  // Builds the summary beside a default button in the form "(P=..., D=..., I=...)". Each number is
  // shown in the unit of its own value, and a missing value leaves its place empty.
  const auto gains = [this](const char* p, const char* d, const char* i) {
    const auto number = [this](const char* name) {
      const auto* value = dynamic_cast<const TWizValDouble*>(manager_.GetValue(name));
      return value ? Items().Shown(value->Value, value->UnitUUID) : std::string();
    };
    return "(P=" + number(p) + ", D=" + number(d) + ", I=" + number(i) + ")";
  };
  FF_Soft_Info->SetCaption(gains("P_GainSoft", "D_GainSoft", "I_GainSoft"));
  FF_Stiff_Info->SetCaption(gains("P_GainStiff", "D_GainStiff", "I_GainStiff"));
  PIDInfoTextLabel->SetCaption(WizardText("PID_Info"));
}

// Gives the dead band used when the noise filter is switched on. Without an external sensor (type
// 0) it is the passed default, for type 2 it is 1/500 of the resolution, and for the other types
// 1.5 times the resolution. A resolution of 1000 gives 2 for type 2, and a resolution of 1 gives
// 1.5 for type 1.
double TMotorWizardDialog::NoiseDeadBandBase(double default_value) const {
  const int32_t type = ChoiceOf("ExtSensor_Type");
  const double resolution = NumberOf("ExtSensor_Resolution");
  if (type == 2) return resolution / 500;
  return type == 0 ? default_value : resolution * 1.5;
}

// Brings the check box, the dead band's controls and its warning into line with the parameter. The
// parameter is the source and the check box only mirrors it.
void TMotorWizardDialog::ShowControllerPage() {
  UpdateEditBox(*NoiseDeadBandEdit, NoiseDeadBandUnit, "NoiseDeadBandSetA");
  auto* dead_band = dynamic_cast<TWizParDouble*>(manager_.GetParameter("NoiseDeadBandSetA"));
  const std::initializer_list<TControl*> band_controls = {NoiseDeadBand, NoiseDeadBandEdit,
                                                          NoiseDeadBandUnit};
  // Mirroring the dead band in the box is no click: it must not replace the dead band.
  showing_noise_filter_ = true;
  if (dead_band && dead_band->InTree) {
    // No separate on/off state is read here: a dead band below 1e-9 counts as switched off. The
    // small threshold avoids an exact comparison with zero.
    const bool filtering = dead_band->Value >= 1e-9;
    NoiseFilterChkBox->SetChecked(filtering);
    for (TControl* control : band_controls) control->SetEnabled(filtering);
    // The old warning is removed before the test, so it also disappears when the filter is off or
    // the value has come back under the limit.
    dead_band->Warning = false;
    dead_band->Message.clear();
    if (filtering) {
      const int32_t type = ChoiceOf("ExtSensor_Type");
      const double resolution = NumberOf("ExtSensor_Resolution");
      // The limit is five times the sensor's step, where type 2 uses 1/500 of the resolution as
      // its step and type 0 uses the default value. With type 1 and a resolution of 1 the limit is
      // 5, so the 1.5 from NoiseDeadBandBase raises no warning while 6 does.
      const double limit = type == 2   ? 5 * resolution / 500
                           : type != 0 ? 5 * resolution
                                       : 5 * dead_band->DefValue;
      if (dead_band->Value > limit) {
        dead_band->Warning = true;
        dead_band->Message = WizardText("NoiseFilterDeadBandWarning");
      }
    }
    NoiseFilterChkBox->SetEnabled(true);
    NoiseFilterLabel->SetEnabled(true);
  } else {
    // Without a dead band in the tree there is nothing to filter with, so the box is unticked and
    // the whole group is disabled.
    NoiseFilterChkBox->SetChecked(false);
    NoiseFilterChkBox->SetEnabled(false);
    NoiseFilterLabel->SetEnabled(false);
    for (TControl* control : band_controls) control->SetEnabled(false);
  }
  // The flag must be reset on every path, so an early return added above would have to clear it
  // too.
  showing_noise_filter_ = false;
  // Runs last, after the dead band's Warning and Message have been settled above.
  FillInfoList();
}

// Ticking the box stores the base value for the current sensor, and unticking stores 0, which
// ShowControllerPage reads as off. A dead band the user typed earlier is not kept. The page is
// shown again to update the edit box, the enabled state and the warning.
void TMotorWizardDialog::NoiseFilterChkBoxClick() {
  auto* dead_band = dynamic_cast<TWizParDouble*>(manager_.GetParameter("NoiseDeadBandSetA"));
  if (!dead_band) return;
  const double value =
      NoiseFilterChkBox->Checked() ? NoiseDeadBandBase(dead_band->DefValue) : 0.0;
  Items().Set(*dead_band, value);
  ShowControllerPage();
}

// Starts with the setup shared with the linear module's page and then replaces the info text, so
// the call must stay first; otherwise the module's text would remain.
void TMotorWizardDialog::UpdateHoming1Page() {
  UpdateModuleHomingPage();
  Homing1InfoTextLabel->SetCaption(WizardText("Homing1InfoText"));
  // The connectors the drive's kind wires the homing signals to.
  const int64_t low_byte = manager_.RawValue(1377) & 0xFF;
  // Only the low byte selects the table, so a raw value of 272 (256 + 16) counts as 16 and gives
  // kX14. For a kind in neither list texts stays null and the labels keep their captions.
  const char* const* texts = nullptr;
  static const char* const kX4[] = {"X4.7", "X4.8", "X4.9", "Z(X12)"};
  static const char* const kX14[] = {"X14.2/X14.3", "X14.4", "X14.4/X14.16", "Z(X13)"};
  if (low_byte == 2 || low_byte == 4 || low_byte == 32 || low_byte == 33) texts = kX4;
  if (low_byte == 16 || low_byte == 17) texts = kX14;
  if (!texts) return;
  // Each loop serves the labels that share one signal. A mode with two signals has a second label,
  // which may belong to another loop: mode 6 shows texts[1] on its first label and texts[0] on its
  // second.
  for (TLabel* label : {HomeMode3Label1, HomeMode4Label1, HomeMode5Label1, HomeMode6Label2,
                        HomeMode7Label1}) {
    label->SetCaption(texts[0]);
  }
  for (TLabel* label : {HomeMode6Label1, HomeMode10Label1, HomeMode14Label1}) {
    label->SetCaption(texts[1]);
  }
  for (TLabel* label : {HomeMode7Label2, HomeMode11Label2, HomeMode15Label1}) {
    label->SetCaption(texts[2]);
  }
  for (TLabel* label : {HomeMode8Label1, HomeMode9Label1, HomeMode10Label2, HomeMode11Label1,
                        HomeMode12Label1, HomeMode13Label1}) {
    label->SetCaption(texts[3]);
  }
}

// Serves as the module page's own callback and as the first half of UpdateHoming1Page. Whatever is
// added here therefore appears on both pages.
void TMotorWizardDialog::UpdateModuleHomingPage() {
  Homing1InfoTextLabel->SetCaption(WizardText("HomingLinearModuleInfoText"));
  HomePositionSearchLabel->SetCaption(WizardText("Home_Position_Search"));
  HomingSpeedLabel->SetCaption(WithColon("Homing_Speed"));
  HomingModeLabel->SetCaption(WithColon("Mode"));
  FillComboBox(*HomeModeCbo, "Home_Mode");
  UpdateEditBox(*MaxSpeedEdit, MaxSpeedUnitLabel, "HomeConf_MaxSpeed");
}

// Shows the description and the drawing of the selected mode. The two are independent: a mode can
// have a description but no sheet.
void TMotorWizardDialog::ShowHoming1Page() {
  std::string description;
  const int32_t mode = ChoiceOf("Home_Mode");
  if (auto* modes = dynamic_cast<TWizParEnum*>(manager_.GetParameter("Home_Mode"))) {
    const int32_t entry = modes->IndexOfValue(mode);
    if (entry >= 0) description = modes->GetEntryDescription(entry);
  }
  HomingModeInfoTextLabel->SetCaption(description);
  // The mode is used directly as an index into HomeModeSheets, so it is checked against the page
  // count first. A mode outside the range hides the page control, which would otherwise still show
  // the previous mode's drawing.
  const bool pictured = mode >= 0 && mode < HomeModePageControl->PageCount();
  if (pictured) HomeModePageControl->SetActivePage(HomeModeSheets[mode]);
  HomeModePageControl->SetVisible(pictured);
}

bool TMotorWizardDialog::CheckModuleHomingPage() { return HomeModeCbo->ItemIndex() >= 0; }

void TMotorWizardDialog::UpdateHoming2Page() {
  Homing2InfoTextLabel->SetCaption(WizardText("Homing2InfoText"));
  PhysicalHomePositionLabel->SetCaption(WizardText("Physical_Home_Position"));
  DistanceALabel->SetCaption(WizardText("Distance_A"));
  DistanceBLabel->SetCaption(WizardText("Distance_B"));
  UpdateValueBox(*DistanceAEdit, *DistanceAUnitLabel, "DistanceA");
  UpdateValueBox(*DistanceBEdit, *DistanceBUnitLabel, "DistanceB");
  // The message is stored in the parameter, not in a control of this page. It ties the home
  // position to distance A.
  if (TWizardParameter* home = manager_.GetParameter("HomeConf_SliderHomePosition")) {
    home->Message = WizardText("Corresponds_To_A");
  }
}

// Reads the distances and lengths again and selects one of four drawings by moving part and slider
// direction. The two flags form four exclusive conditions, so exactly one drawing is visible.
void TMotorWizardDialog::ShowHoming2Page() {
  UpdateValueBox(*DistanceAEdit, *DistanceAUnitLabel, "DistanceA");
  UpdateValueBox(*DistanceBEdit, *DistanceBUnitLabel, "DistanceB");
  UpdateValueLabel(*StatLengthLabel, "Stator_Length");
  UpdateValueLabel(*SliderLengthLabel, "Slider_Length");
  const bool slider_moves = ChoiceOf("Move_Part") == 0;
  const bool regular = ChoiceOf("Slider_Direction") == 0;
  HomePosMovSliderRegularImg->SetVisible(slider_moves && regular);
  HomePosMovStatRegularImg->SetVisible(!slider_moves && regular);
  HomePosMovSliderReversedImg->SetVisible(slider_moves && !regular);
  HomePosMovStatReversedImg->SetVisible(!slider_moves && !regular);
  // A and B change sides with the moving part, whatever the direction. When the slider moves, B is
  // on the left and A on the right.
  LeftLabel->SetCaption(slider_moves ? "B" : "A");
  RightLabel->SetCaption(slider_moves ? "A" : "B");
}

// The page is refused only if the home position exists and is in error. A missing parameter does
// not block it.
bool TMotorWizardDialog::CheckHoming2Page() {
  const TWizardParameter* home = manager_.GetParameter("HomeConf_SliderHomePosition");
  return !home || !home->Error;
}

void TMotorWizardDialog::UpdateHoming3Page() {
  MotorAtHomePosLabel->SetCaption(WizardText("Motor_At_Home_Position"));
  MotorAtInitPosLabel->SetCaption(WizardText("Motor_At_Initial_Position"));
  Homing3InfoTextLabel->SetCaption(WizardText("Homing3InfoText"));
  UpdateEditBox(*InitialPosEdit, InitialPosUnitLabel, "InitialPosConf_Position");
  UpdateEditBox(*HomePosEdit, HomePosUnitLabel, "HomeConf_HomePosition");
}

// Shows two drawings side by side in meaning, one for the home position (HP) and one for the
// initial position (IP). Both follow the same pair of flags, so they always match in moving part
// and direction. The stator's length is written into both.
void TMotorWizardDialog::ShowHoming3Page() {
  UpdateValueLabel(*Label2, "Stator_Length");
  UpdateValueLabel(*Label5, "Stator_Length");
  const bool slider_moves = ChoiceOf("Move_Part") == 0;
  const bool regular = ChoiceOf("Slider_Direction") == 0;
  HPRefSysMovStatRegImg->SetVisible(!slider_moves && regular);
  IPRefSysMovStatRegImg->SetVisible(!slider_moves && regular);
  HPRefSysMovStatRevImg->SetVisible(!slider_moves && !regular);
  IPRefSysMovStatRevImg->SetVisible(!slider_moves && !regular);
  HPRefSysMovSlidRegImg->SetVisible(slider_moves && regular);
  IPRefSysMovSlidRegImg->SetVisible(slider_moves && regular);
  HPRefSysMovSlidRevImg->SetVisible(slider_moves && !regular);
  IPRefSysMovSlidRevImg->SetVisible(slider_moves && !regular);
  ShowControls({HPLabelLeft, IPLabelLeft}, !slider_moves);
  ShowControls({HPLabelRight, IPLabelRight}, slider_moves);
  // A distance in error shows only its letter.
  const auto distance = [this](TLabel& label, const char* name, const char* letter) {
    const auto* value = dynamic_cast<const TWizValDouble*>(manager_.GetValue(name));
    if (!value || value->Error) {
      label.SetCaption(letter);
    } else {
      UpdateValueLabel(label, name);
    }
  };
  // Distances A and B swap labels with the moving part: if the slider moves, A goes to Label3 and
  // B to Label1, otherwise the reverse. C and D below swap between Label4 and Label6 in the same
  // way. A change to one pair must be made in the other, or the two drawings would disagree.
  distance(slider_moves ? *Label3 : *Label1, "DistanceA", "A");
  distance(slider_moves ? *Label1 : *Label3, "DistanceB", "B");
  (slider_moves ? Label6 : Label4)->SetCaption("C");
  (slider_moves ? Label4 : Label6)->SetCaption("D");
}

}  // namespace tav
