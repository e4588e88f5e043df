// The controls of the motor wizard's sixteen tab sheets, in the order of the sheets.
#include <string>

#include "tools/motor_wizard/dialog/motor_wizard_dialog.h"

namespace tav {

// Builds the four sheets for actuator, cooling, cable and external sensor. The variable sheet is
// moved on after each NewSheet call and before the controls of that block; a control created ahead
// of the reassignment would be put on the previous sheet. The pointers land in members of the
// dialog, so code that uses these controls has to run after this method.
void TMotorWizardDialog::CreateLinearSheets() {
  // The sixteen names that the sheet methods pass with PageControl are the ones the manager's page
  // table lists as tab sheets. A sheet renamed here has to be renamed there too.
  ActuatorSettings = NewSheet("ActuatorSettings", PageControl);
  TTabSheet* sheet = ActuatorSettings;
  Label22 = NewLabel(sheet, 16, 12, 140, "Actuator Data File:");
  ADFFileLabel = NewLabel(sheet, 160, 12, 300);
  ChangeBtn = NewButton(sheet, 470, 8, 180);
  // ChangeBtn, ChangeBtn2 and LMADFChangeBtn all take NewMotAct, so the three actuator sheets
  // start the same action. NewMotAct therefore has to be set before the sheets are created.
  ChangeBtn->SetAction(NewMotAct);
  StatorSubTypeLabel = NewLabel(sheet, 16, 48, 140);
  // A combo's top is 4 less than that of the label beside it, here 44 against 48, which brings the
  // two texts to about the same height. The string StatorSubType is also passed for RotMotCbo and
  // LMStatorCbo, so it does not identify one control in the dialog.
  StatorCbo = NewCombo(sheet, 160, 44, 300, "StatorSubType");
  SliderTypeLabel = NewLabel(sheet, 16, 80, 140);
  SliderCbo = NewCombo(sheet, 160, 76, 300, "Slider");
  SliderInfoTextLabel = NewLabel(sheet, 160, 104, 480);
  SliderDirectionLabel = NewLabel(sheet, 16, 136, 140);
  SliderDirCbo = NewCombo(sheet, 160, 132, 300, "Slider_Direction");
  SliderDirectionInfoTextLabel = NewLabel(sheet, 160, 160, 480);
  // Both pictures fill the same rectangle, from 160 to 460 across and 200 to 310 down. One of them
  // at most may be visible at a time, or it covers the other.
  ImageRegular = NewPicture(sheet, 160, 200, 300, 110, "ImageRegular");
  ImageReversed = NewPicture(sheet, 160, 200, 300, 110, "ImageReversed");
  // The notch labels stand on either side of that rectangle: this one ends at 120 + 40 = 160,
  // where the picture begins, and the other starts at 470, 10 past its right edge. Moving or
  // widening the picture means moving these and the two axis labels.
  NotchRegularLabel = NewLabel(sheet, 120, 250, 40);
  NotchReversedLabel = NewLabel(sheet, 470, 250, 40);
  StrokeAxisLabel = NewLabel(sheet, 470, 290, 100);
  ForceAxisLabel = NewLabel(sheet, 470, 200, 100);

  MotorCooling = NewSheet("MotorCooling", PageControl);
  sheet = MotorCooling;
  FlangeLabel = NewLabel(sheet, 16, 12, 400);
  FlangeTypeLabel = NewLabel(sheet, 16, 48, 140);
  FlangeCbo = NewCombo(sheet, 160, 44, 300, "Flange");
  FlangeSelDescriptionLabel = NewLabel(sheet, 160, 76, 480);
  FlangeInfoTextLabel = NewLabel(sheet, 16, 120, 620);

  CableParameter = NewSheet("CableParameter", PageControl);
  sheet = CableParameter;
  // Lays out one cable block below top and stores the new controls through the pointer references,
  // so the caller's members are set when it returns. It captures sheet by value, which fixes it to
  // CableParameter even though the variable is pointed at another sheet later in this method.
  const auto segment = [this, sheet](int top, const char* type, const char* length,
                                     const char* section, TLabel*& title, TLabel*& type_label,
                                     TComboBox*& type_combo, TLabel*& length_label,
                                     TEdit*& length_edit, TLabel*& unit, TLabel*& section_label,
                                     TComboBox*& section_combo) {
    title = NewLabel(sheet, 16, top, 400);
    type_label = NewLabel(sheet, 32, top + 30, 130);
    type_combo = NewCombo(sheet, 170, top + 26, 200, type);
    // The columns repeat the 32, 130 and 170 of the label and combo lines around this row, which
    // keeps the three rows of a block aligned. Change them together.
    NewValueRow(sheet, {32, 130, 170, 60}, top + 58, length, length_label, length_edit, unit);
    section_label = NewLabel(sheet, 32, top + 94, 130);
    section_combo = NewCombo(sheet, 170, top + 90, 200, section);
  };
  // With top 12 the title is at 12, the type combo at 38, the length row at 70 and the section
  // combo at 102. The members must be given in the lambda's order: several neighbours have the
  // same pointer type, so a swapped pair would still compile.
  segment(12, "Cable1_Type", "Cable1_Length", "Cable1_Section", Cable1Label, Cable1TypeLabel,
          Cable1Type, Cable1LengthLabel, Cable1Length, Cable1LengthUnit, Cable1SectionLabel,
          Cable1Section);
  // The second block starts 128 lower, so its section combo is at 140 + 90 = 230. That leaves room
  // above the info text at 270; a further row in the lambda would need both this top and that of
  // the text changed.
  segment(140, "Cable2_Type", "Cable2_Length", "Cable2_Section", Cable2Label, Cable2TypeLabel,
          Cable2Type, Cable2LengthLabel, Cable2Length, Cable2LengthUnit, Cable2SectionLabel,
          Cable2Section);
  ExtensionCableInfoTextLabel = NewLabel(sheet, 16, 270, 620);

  ExtSensor = NewSheet("ExtSensor", PageControl);
  sheet = ExtSensor;
  ExtPosSensorLabel = NewLabel(sheet, 16, 12, 400);
  ExtSensorTypeLabel = NewLabel(sheet, 32, 44, 130);
  // The strings for sensor type, direction and resolution return on the two rotary feedback
  // sheets, so a change to one of them concerns three sheets.
  ExtSensorTypeCbo = NewCombo(sheet, 170, 40, 250, "ExtSensor_Type");
  CountDirLabel = NewLabel(sheet, 32, 76, 130);
  ExtSensorDirCbo = NewCombo(sheet, 170, 72, 250, "ExtSensor_Direction");
  NewValueRow(sheet, {32, 130, 170, 60}, 104, "ExtSensor_Resolution", ExtSensResLabel,
              ExtSensorResEdit, ResUnitLabel);
  // Three pictures share one rectangle to the right of the combos, which end at 170 + 250 = 420.
  // As with the slider pictures, showing one requires hiding the others.
  SineCosineImg = NewPicture(sheet, 440, 40, 200, 100, "SineCosineImg");
  ABEncImg = NewPicture(sheet, 440, 40, 200, 100, "ABEncImg");
  ABZEncImg = NewPicture(sheet, 440, 40, 200, 100, "ABZEncImg");
  ExtSensorInfoTextLabel = NewLabel(sheet, 16, 160, 620);
}

// Builds the load sheet and the controller sheet. FFSetup is created once although the manager's
// page table names it twice, so two page kinds work on the same controls.
void TMotorWizardDialog::CreateLoadAndControlSheets() {
  FFSetup = NewSheet("FFSetup", PageControl);
  TTabSheet* sheet = FFSetup;
  MechLayoutLabel = NewLabel(sheet, 16, 8, 300);
  MovingMotorPartLabel = NewLabel(sheet, 32, 34, 170);
  MovePartCbo = NewCombo(sheet, 210, 30, 150, "Move_Part");
  NewValueRow(sheet, {32, 170, 210, 40}, 60, "Orientation", OrientationLabel, OrientationEdit,
              OrientationUnit);
  HorzBtn = NewButton(sheet, 210, 88, 32);
  HorzBtn->SetCaption("0");
  DownBtn = NewButton(sheet, 246, 88, 40);
  DownBtn->SetCaption("-90");
  UpBtn = NewButton(sheet, 290, 88, 40);
  UpBtn->SetCaption("+90");
  // One handler serves the three angle buttons and is told which was pressed by its argument. The
  // lambda copies the pointer button; a reference to the loop variable would dangle once the loop
  // has moved on.
  for (TButton* button : {HorzBtn, DownBtn, UpBtn}) {
    button->OnClick = [this, button](TComponent&) { HorzBtnClick(*button); };
  }
  const char* const moving_parts[2] = {"Slid", "Stat"};
  // The index into this list is the second index of OrientationImages. It runs from N90 at 0
  // through 0 at index 4 to 90 at index 8, so reordering the list changes which picture an index
  // gives.
  const char* const bins[9] = {"N90", "N70", "N45", "N20", "0", "20", "45", "70", "90"};
  for (int part = 0; part < 2; ++part) {
    for (int bin = 0; bin < 9; ++bin) {
      // The name is put together from both lists: part 0, bin 0 gives OrientMovSlidN90Img, and
      // part 1, bin 5 gives OrientMovStat20Img. All eighteen pictures lie on the same rectangle,
      // so a change of orientation or moving part has to hide the old one as well as show the new
      // one.
      OrientationImages[part][bin] =
          NewPicture(sheet, 420, 8, 220, 110,
                     std::string("OrientMov") + moving_parts[part] + bins[bin] + "Img");
    }
  }
  MovingMassLabel = NewLabel(sheet, 16, 124, 300);
  NewValueRow(sheet, {32, 170, 210, 40}, 146, "", MotorMassLabel, MotorMassEdit, MotorMassUnit);
  // The motor's own mass is displayed but cannot be typed in. The user's share goes into the
  // additional mass row below, which stays enabled.
  MotorMassEdit->SetEnabled(false);
  NewValueRow(sheet, {32, 170, 210, 40}, 174, "Additional_Mass", AddLoadMassLabel, AddLoadEdit,
              AddLoadUnit);
  FrictionForcesLabel = NewLabel(sheet, 16, 210, 300);
  NewValueRow(sheet, {32, 170, 210, 60}, 232, "Dry_Friction", DryFrictionLabel, DryFrictionEdit,
              DryFrictionUnit);
  NewValueRow(sheet, {32, 170, 210, 60}, 260, "Viscous_Friction", ViscousFrictionLabel,
              ViscousFrictionEdit, ViscousFrictionUnit);
  MagSpringForceLabel = NewLabel(sheet, 380, 210, 260);
  // This column starts at 380, to the right of the friction rows, and is placed control by
  // control. The edit at 232 and the combo at 260 use the same tops as the dry and viscous
  // friction rows, so the two halves of the sheet line up; move them together.
  ConstForceLabel = NewLabel(sheet, 380, 236, 140);
  ConstForceEdit = NewEdit(sheet, 520, 232, "Constant_Force");
  ConstForceUnit = NewLabel(sheet, 624, 236, 30);
  ForceDirectionLabel = NewLabel(sheet, 380, 264, 140);
  ForceDirectionCbo = NewCombo(sheet, 520, 260, 130, "Force_Direction");

  ControlParameter = NewSheet("ControlParameter", PageControl);
  sheet = ControlParameter;
  PIDSettingsLabel = NewLabel(sheet, 16, 8, 300);
  // One set of columns for the three gain rows keeps their labels, edits and units aligned. The
  // rows are 28 apart: 34, 62 and 90.
  const TValueColumns gains{32, 100, 140, 80};
  NewValueRow(sheet, gains, 34, "P_Gain_SetA", P_Gain, P_GainEdit, P_GainUnit);
  NewValueRow(sheet, gains, 62, "D_Gain_SetA", D_Gain, D_GainEdit, D_GainUnit);
  NewValueRow(sheet, gains, 90, "I_Gain_SetA", I_Gain, I_GainEdit, I_GainUnit);
  SoftBtn = NewButton(sheet, 340, 34, 180);
  SoftBtn->OnClick = [this](TComponent&) { SoftBtnClick(); };
  FF_Soft_Info = NewLabel(sheet, 340, 62, 300);
  StiffBtn = NewButton(sheet, 340, 86, 180);
  StiffBtn->OnClick = [this](TComponent&) { StiffBtnClick(); };
  FF_Stiff_Info = NewLabel(sheet, 340, 114, 300);
  PIDInfoTextLabel = NewLabel(sheet, 16, 140, 620);
  NoiseFilterLabel = NewLabel(sheet, 16, 180, 300);
  // Made by hand rather than by a helper, so both links are set here: the dialog is the owner and
  // the sheet is the parent on which the box appears.
  NoiseFilterChkBox = new TCheckBox(this);
  NoiseFilterChkBox->SetBounds(32, 206, 300, 19);
  NoiseFilterChkBox->SetParent(sheet);
  // A click event that arrives while showing_noise_filter_ is set is dropped. Code that sets the
  // box to display a state can raise the flag around it, and has to lower it again afterwards, or
  // the user's own clicks would be ignored too.
  NoiseFilterChkBox->OnClick = [this](TComponent&) {
    if (!showing_noise_filter_) NoiseFilterChkBoxClick();
  };
  NewValueRow(sheet, {48, 90, 140, 60}, 232, "NoiseDeadBandSetA", NoiseDeadBand, NoiseDeadBandEdit,
              NoiseDeadBandUnit);
}

// Builds the three homing sheets of the linear motors. The first holds a second page control with
// sixteen sheets of its own, one per homing mode; these belong to HomeModePageControl and are not
// wizard pages.
void TMotorWizardDialog::CreateHomingSheets() {
  HomingSettings1 = NewSheet("HomingSettings1", PageControl);
  TTabSheet* sheet = HomingSettings1;
  Homing1InfoTextLabel = NewLabel(sheet, 16, 4, 620);
  HomePositionSearchLabel = NewLabel(sheet, 16, 44, 300);
  NewValueRow(sheet, {32, 120, 160, 60}, 66, "HomeConf_MaxSpeed", HomingSpeedLabel, MaxSpeedEdit,
              MaxSpeedUnitLabel);
  HomingModeLabel = NewLabel(sheet, 32, 100, 120);
  HomeModeCbo = NewCombo(sheet, 160, 96, 300, "Home_Mode");
  HomingModeInfoTextLabel = NewLabel(sheet, 160, 124, 480);
  HomeModePageControl = new TPageControl(this);
  HomeModePageControl->SetBounds(16, 166, 624, 170);
  HomeModePageControl->SetParent(sheet);
  // The loop counter is at once the index in HomeModeSheets and the number in the sheet's name,
  // and the picture's name is derived from that name: mode 3 gives HomeMode3 and HomeMode3Img.
  // Renaming the sheets would therefore change the picture names as well.
  for (int mode = 0; mode < 16; ++mode) {
    TTabSheet* mode_sheet = NewSheet("HomeMode" + std::to_string(mode), HomeModePageControl);
    HomeModeSheets[mode] = mode_sheet;
    // Sheet 0 stands for no homing and has no picture.
    if (mode > 0) NewPicture(mode_sheet, 8, 8, 400, 140, mode_sheet->Name() + "Img")->SetVisible(true);
  }
  // Puts a label to the right of the mode's picture, which ends at 8 + 400 = 408. It reads
  // HomeModeSheets, so it can be called only after the loop above has filled the array.
  const auto connector = [this](int mode, int top, const char* text) {
    return NewLabel(HomeModeSheets[mode], 420, top, 200, text);
  };
  HomeMode3Label1 = connector(3, 20, "X4.7");
  HomeMode4Label1 = connector(4, 20, "X4.7");
  HomeMode5Label1 = connector(5, 20, "X4.7");
  // Modes 6, 7, 10 and 11 have two labels, at 20 and 50; the other modes from 3 to 15 have one,
  // and modes 0 to 2 have none. The number passed must match the one in the member's name, because
  // it alone decides on which sheet the label appears.
  HomeMode6Label1 = connector(6, 20, "X4.8");
  HomeMode6Label2 = connector(6, 50, "X4.7");
  HomeMode7Label1 = connector(7, 20, "X4.7");
  HomeMode7Label2 = connector(7, 50, "X4.9");
  HomeMode8Label1 = connector(8, 20, "Z (X12)");
  HomeMode9Label1 = connector(9, 20, "Z (X12)");
  HomeMode10Label1 = connector(10, 20, "X4.8");
  HomeMode10Label2 = connector(10, 50, "Z (X12)");
  HomeMode11Label1 = connector(11, 20, "Z (X12)");
  HomeMode11Label2 = connector(11, 50, "X4.9");
  HomeMode12Label1 = connector(12, 20, "Z (X12)");
  HomeMode13Label1 = connector(13, 20, "Z (X12)");
  HomeMode14Label1 = connector(14, 20, "X4.8");
  HomeMode15Label1 = connector(15, 20, "X4.9");

  HomingSettings2 = NewSheet("HomingSettings2", PageControl);
  sheet = HomingSettings2;
  Homing2InfoTextLabel = NewLabel(sheet, 16, 4, 620);
  PhysicalHomePositionLabel = NewLabel(sheet, 16, 44, 300);
  NewValueRow(sheet, {32, 120, 160, 60}, 66, "DistanceA", DistanceALabel, DistanceAEdit,
              DistanceAUnitLabel);
  NewValueRow(sheet, {32, 120, 160, 60}, 94, "DistanceB", DistanceBLabel, DistanceBEdit,
              DistanceBUnitLabel);
  // Four pictures for the combinations of moving part and slider direction lie on one rectangle,
  // from 60 to 580 across, so one at most may be visible. LeftLabel ends at 60 and RightLabel
  // starts at 590, just outside it, and the length labels begin 10 below its lower edge at 270.
  HomePosMovSliderRegularImg = NewPicture(sheet, 60, 130, 520, 140, "HomePosMovSliderRegularImg");
  HomePosMovStatRegularImg = NewPicture(sheet, 60, 130, 520, 140, "HomePosMovStatRegularImg");
  HomePosMovSliderReversedImg = NewPicture(sheet, 60, 130, 520, 140, "HomePosMovSliderReversedImg");
  HomePosMovStatReversedImg = NewPicture(sheet, 60, 130, 520, 140, "HomePosMovStatReversedImg");
  LeftLabel = NewLabel(sheet, 40, 200, 20);
  RightLabel = NewLabel(sheet, 590, 200, 20);
  StatLengthLabel = NewLabel(sheet, 60, 280, 200);
  SliderLengthLabel = NewLabel(sheet, 60, 304, 200);

  // The sheet has two halves built alike, home position above and initial position below. The
  // lower half is the upper one moved down by 162: heading 8 to 170, value row 30 to 192, pictures
  // 60 to 222, end labels 90 to 252, captions 142 to 304. A change to one half needs the same
  // change in the other.
  HomingSettings3 = NewSheet("HomingSettings3", PageControl);
  sheet = HomingSettings3;
  MotorAtHomePosLabel = NewLabel(sheet, 16, 8, 300);
  NewValueRow(sheet, {32, 160, 200, 40}, 30, "HomeConf_HomePosition", Label7, HomePosEdit,
              HomePosUnitLabel);
  // The caption is set after the row is made because NewValueRow is what assigns Label7; before
  // that call the pointer has no label to refer to.
  Label7->SetCaption("Home Position (HP):");
  HPRefSysMovStatRegImg = NewPicture(sheet, 60, 60, 520, 80, "HPRefSysMovStatRegImg");
  HPRefSysMovStatRevImg = NewPicture(sheet, 60, 60, 520, 80, "HPRefSysMovStatRevImg");
  HPRefSysMovSlidRegImg = NewPicture(sheet, 60, 60, 520, 80, "HPRefSysMovSlidRegImg");
  HPRefSysMovSlidRevImg = NewPicture(sheet, 60, 60, 520, 80, "HPRefSysMovSlidRevImg");
  // There is one label at either end of the picture, at 20 and at 590, with the same fixed text.
  HPLabelLeft = NewLabel(sheet, 20, 90, 40, "HP");
  HPLabelRight = NewLabel(sheet, 590, 90, 40, "HP");
  Label1 = NewLabel(sheet, 60, 142, 200);
  Label2 = NewLabel(sheet, 270, 142, 150);
  Label3 = NewLabel(sheet, 430, 142, 200);
  MotorAtInitPosLabel = NewLabel(sheet, 16, 170, 300);
  NewValueRow(sheet, {32, 160, 200, 40}, 192, "InitialPosConf_Position", Label8, InitialPosEdit,
              InitialPosUnitLabel);
  Label8->SetCaption("Initial Position (IP):");
  IPRefSysMovStatRegImg = NewPicture(sheet, 60, 222, 520, 80, "IPRefSysMovStatRegImg");
  IPRefSysMovStatRevImg = NewPicture(sheet, 60, 222, 520, 80, "IPRefSysMovStatRevImg");
  IPRefSysMovSlidRegImg = NewPicture(sheet, 60, 222, 520, 80, "IPRefSysMovSlidRegImg");
  IPRefSysMovSlidRevImg = NewPicture(sheet, 60, 222, 520, 80, "IPRefSysMovSlidRevImg");
  IPLabelLeft = NewLabel(sheet, 20, 252, 40, "IP");
  IPLabelRight = NewLabel(sheet, 590, 252, 40, "IP");
  Label4 = NewLabel(sheet, 60, 304, 200);
  Label5 = NewLabel(sheet, 270, 304, 150);
  Label6 = NewLabel(sheet, 430, 304, 200);
  Homing3InfoTextLabel = NewLabel(sheet, 16, 324, 620);
}

// Builds the five sheets for rotary motors. Many strings given to the controls are those of the
// linear sheets, StatorSubType and Cable1_Length among them, so both families of sheets name the
// same data with different controls.
void TMotorWizardDialog::CreateRotarySheets() {
  RotMotSettings = NewSheet("RotMotSettings", PageControl);
  TTabSheet* sheet = RotMotSettings;
  Label23 = NewLabel(sheet, 16, 12, 140, "Actuator Data File:");
  RotMotADFFileLabel = NewLabel(sheet, 160, 12, 300);
  ChangeBtn2 = NewButton(sheet, 470, 8, 180);
  ChangeBtn2->SetAction(NewMotAct);
  RotMotTypeLabel = NewLabel(sheet, 16, 48, 140);
  RotMotCbo = NewCombo(sheet, 160, 44, 300, "StatorSubType");

  RotMotCable = NewSheet("RotMotCable", PageControl);
  sheet = RotMotCable;
  CableLabel = NewLabel(sheet, 16, 12, 300);
  // A rotary motor gets one cable block, with the strings of the first linear segment; nothing on
  // this sheet uses the Cable2 strings.
  NewValueRow(sheet, {32, 130, 170, 60}, 40, "Cable1_Length", CableLength, CableLengthEdt,
              CableLengthUnit);
  CableSection = NewLabel(sheet, 32, 76, 130);
  CableSectionCbo = NewCombo(sheet, 170, 72, 200, "Cable1_Section");

  RotMotTypeAPosFeedBack = NewSheet("RotMotTypeAPosFeedBack", PageControl);
  sheet = RotMotTypeAPosFeedBack;
  PositionSensorLabel = NewLabel(sheet, 16, 8, 300, "Encoder");
  SensorTypeLabel = NewLabel(sheet, 32, 36, 200);
  SensorTypeCbo = NewCombo(sheet, 240, 32, 250, "ExtSensor_Type");
  SensorCountDirectionLabel = NewLabel(sheet, 32, 68, 200);
  SensorCountDirectionCbo = NewCombo(sheet, 240, 64, 250, "ExtSensor_Direction");
  SensorCountsPerRevLabel = NewLabel(sheet, 32, 100, 200);
  // A bare edit without a unit label, unlike the two resolution rows below, which NewValueRow
  // gives a label, an edit and a unit each.
  SensorCountsPerRevEdt = NewEdit(sheet, 240, 96, "ExtSensor_CountsPerRev");
  EncPosRatioLabel = NewLabel(sheet, 16, 136, 400);
  OneIncLabel = NewLabel(sheet, 32, 162, 200);
  NewValueRow(sheet, {32, 200, 240, 60}, 186, "ExtSensor_Resolution", SensorResLabel,
              SensorResolutionEdt, SensorResUnitLabel);
  NewValueRow(sheet, {32, 200, 240, 60}, 214, "ExtSensor_Resolution2", SensorRes2Label,
              SensorResolution2Edt, SensorRes2UnitLabel);

  RotMotTypeBPosFeedBack = NewSheet("RotMotTypeBPosFeedBack", PageControl);
  sheet = RotMotTypeBPosFeedBack;
  MotAnglePosRatioLabel = NewLabel(sheet, 16, 8, 400);
  SensorOnX3TypeLabel = NewLabel(sheet, 32, 36, 200);
  // This sheet describes two sensors. The upper controls use the MotSen strings and
  // FBOnX3PeriodLength, the lower ones the ExtSensor strings; mixing them up would tie a control
  // to the other sensor.
  FBOnX3Cbo = NewCombo(sheet, 240, 32, 250, "MotSen_Type");
  NewValueRow(sheet, {32, 200, 240, 60}, 64, "FBOnX3PeriodLength", RotMotRevolutionLabel,
              FBOnX3PeriodLengthEdt, FBOnX3PeriodLengthUnitLabel);
  RotMotCountDirLabel = NewLabel(sheet, 32, 100, 200);
  FBOnX3CountDirectionCbo = NewCombo(sheet, 240, 96, 250, "MotSen_Count_Direction");
  FBOnX12Label = NewLabel(sheet, 16, 140, 400);
  SensorOnX12TypeLabel = NewLabel(sheet, 32, 168, 200);
  FBOnX12Cbo = NewCombo(sheet, 240, 164, 250, "ExtSensor_Type");
  FBOnX12CountDirLabel = NewLabel(sheet, 32, 200, 200);
  FBOnX12CountDirCbo = NewCombo(sheet, 240, 196, 250, "ExtSensor_Direction");
  NewValueRow(sheet, {32, 200, 240, 60}, 228, "ExtSensor_Resolution", FBOnX12ResLabel,
              FBOnX12ResEdt, FBOnX12ResUnitLabel);
  FBOnX12SinCosImg = NewPicture(sheet, 500, 164, 150, 90, "FBOnX12SinCosImg");
  FBOnX12ABImg = NewPicture(sheet, 500, 164, 150, 90, "FBOnX12ABImg");
  FBOnX12ABZImg = NewPicture(sheet, 500, 164, 150, 90, "FBOnX12ABZImg");

  RotMotHoming2 = NewSheet("RotMotHoming2", PageControl);
  sheet = RotMotHoming2;
  RotMotAtHomePosLabel = NewLabel(sheet, 16, 8, 300);
  NewValueRow(sheet, {32, 160, 200, 40}, 30, "HomeConf_HomePosition", Label28, RotMotHomePosEdit,
              RotMotHomePosUnitLabel);
  Label28->SetCaption("Home Position (HP):");
  RotMotAtInitPosLabel = NewLabel(sheet, 16, 70, 300);
  NewValueRow(sheet, {32, 160, 200, 40}, 92, "InitialPosConf_Position", Label26,
              RotMotInitialPosEdit, RotMotInitialPosUnitLabel);
  Label26->SetCaption("Initial Position (IP):");
  RotMotHoming3InfoTextLabel = NewLabel(sheet, 16, 130, 620);
}

// Turns on word wrap for ten info texts and makes room for it. It dereferences labels of the
// linear, control, homing and rotary sheets, so those four methods must have run first; no label
// of the module sheets is in the list. A label added here needs the height free below it:
// PIDInfoTextLabel at 140 plus 40 just reaches the heading at 180, and Homing1InfoTextLabel runs
// from 4 to the heading at 44.
void TMotorWizardDialog::WrapInfoTexts() {
  for (TLabel* label :
       {SliderDirectionInfoTextLabel, FlangeInfoTextLabel, ExtensionCableInfoTextLabel,
        ExtSensorInfoTextLabel, PIDInfoTextLabel, Homing1InfoTextLabel, HomingModeInfoTextLabel,
        Homing2InfoTextLabel, Homing3InfoTextLabel, RotMotHoming3InfoTextLabel}) {
    label->WordWrap = true;
    // Two lines even at large fonts.
    label->SetHeight(label == Homing3InfoTextLabel ? 22 : 40);
  }
}

// Builds the linear module's actuator sheet and the power supply sheet. The module's pages for
// load and homing reuse sheets made by the other methods, so nothing is created for them here.
void TMotorWizardDialog::CreateModuleSheets() {
  LinearModuleSettings = NewSheet("LinearModuleSettings", PageControl);
  TTabSheet* sheet = LinearModuleSettings;
  Label24 = NewLabel(sheet, 16, 12, 140, "Actuator Data File:");
  LMADFFileLabel = NewLabel(sheet, 160, 12, 300);
  LMADFChangeBtn = NewButton(sheet, 470, 8, 180);
  LMADFChangeBtn->SetAction(NewMotAct);
  LMGuideUnitLabel = NewLabel(sheet, 16, 48, 140);
  LMGuideUnitCbo = NewCombo(sheet, 160, 44, 300, "GuideUnitType");
  LMStatorLabel = NewLabel(sheet, 16, 80, 140);
  LMStatorCbo = NewCombo(sheet, 160, 76, 300, "StatorSubType");
  LMSliderLabel = NewLabel(sheet, 16, 112, 140);
  LMSliderCbo = NewCombo(sheet, 160, 108, 300, "Slider");
  // The slider is shown but cannot be picked on this sheet, whereas SliderCbo, which has the same
  // string Slider, stays enabled on the sheet for plain linear motors.
  LMSliderCbo->SetEnabled(false);
  LMCoolingTypeLabel = NewLabel(sheet, 16, 144, 140);
  LMCoolingTypeCbo = NewCombo(sheet, 160, 140, 300, "Cooling");

  ZebPowerSupply = NewSheet("ZebPowerSupply", PageControl);
  sheet = ZebPowerSupply;
  PowerSupplyLbl = NewLabel(sheet, 16, 12, 300);
  NewValueRow(sheet, {32, 130, 170, 60}, 40, "CurrCtrl_Nominal_Voltage", PSUVoltage, PSUVoltageEdt,
              PSUVoltageUnit);
  RegenerationResistorLbl = NewLabel(sheet, 16, 84, 300);
  RRType = NewLabel(sheet, 32, 116, 130);
  RRTypeCbo = NewCombo(sheet, 170, 112, 200, "RRType");
}

}  // namespace tav
