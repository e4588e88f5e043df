// The callbacks of the rotary motor's pages (PageIDs 9 to 13), the linear module's (14 to 16)
// and the power supply's (17).
#include <string>

#include "tools/motor_wizard/dialog/motor_wizard_dialog.h"
#include "tools/motor_wizard/mot_wiz_manager.h"
#include "tools/motor_wizard/wiz_items.h"

namespace tav {

namespace {

std::string Colon(const std::string& key) { return WizardText(key) + ":"; }

}  // namespace

// The rotary motor is chosen through the same StatorSubType parameter that the linear page uses
// for its stator, here in a single box.
void TMotorWizardDialog::UpdateRotMotPage() {
  RotMotADFFileLabel->SetCaption(manager_.AdfName + ".adf");
  ChangeBtn2->SetCaption(WizardText("Change_Actuator") + " ...");
  RotMotTypeLabel->SetCaption(Colon("Actuator_Type"));
  FillComboBox(*RotMotCbo, "StatorSubType");
}

// Reuses the parameters of the first cable segment. The page offers no cable type, so length and
// cross-section are not switched by one.
void TMotorWizardDialog::UpdateRotMotCablePage() {
  CableLabel->SetCaption(WizardText("Motor_Cable"));
  CableLength->SetCaption(Colon("Length"));
  CableSection->SetCaption(Colon("Cross_Section"));
  FillComboBox(*CableSectionCbo, "Cable1_Section");
  UpdateEditBox(*CableLengthEdt, CableLengthUnit, "Cable1_Length");
}

// Sets up the encoder page, where the resolution appears twice: per increment in an edit box and
// per revolution in a value box. Both lines end in an equals sign, so the number beside them
// completes the sentence.
void TMotorWizardDialog::UpdateFeedbackAPage() {
  SensorTypeLabel->SetCaption(Colon("Type"));
  SensorCountDirectionLabel->SetCaption(Colon("Positive_Counting_Direction"));
  SensorCountsPerRevLabel->SetCaption(Colon("CountsPerRevolution"));
  OneIncLabel->SetCaption(WizardText("1_Increment"));
  EncPosRatioLabel->SetCaption(WizardText("EncoderPositionRatio"));
  SensorResLabel->SetCaption(WizardText("1_Encoder_Increment") + "  =");
  FillComboBox(*SensorTypeCbo, "ExtSensor_Type");
  FillComboBox(*SensorCountDirectionCbo, "ExtSensor_Direction");
  // The counts per revolution have no unit label, hence the null pointer in the place where the
  // other edit boxes pass theirs.
  UpdateEditBox(*SensorCountsPerRevEdt, nullptr, "ExtSensor_CountsPerRev");
  UpdateEditBox(*SensorResolutionEdt, SensorResUnitLabel, "ExtSensor_Resolution");
  SensorRes2Label->SetCaption(WizardText("1_Encoder_Revolution") + "  =");
  UpdateValueBox(*SensorResolution2Edt, *SensorRes2UnitLabel, "ExtSensor_Resolution2");
}

// Writes only the two resolution texts again, each in the unit of its own value. The rest of the
// page stays as UpdateFeedbackAPage left it.
void TMotorWizardDialog::ShowFeedbackAPage() {
  const TWizItems items = Items();
  // The figure per revolution is looked up as a value and the one per increment as a parameter,
  // which is why the lookups and casts differ. If either is missing, its box keeps its text.
  if (const auto* revolution =
          dynamic_cast<const TWizValDouble*>(manager_.GetValue("ExtSensor_Resolution2"))) {
    SensorResolution2Edt->SetText(items.Shown(revolution->Value, revolution->UnitUUID));
  }
  if (const auto* increment =
          dynamic_cast<const TWizParDouble*>(manager_.GetParameter("ExtSensor_Resolution"))) {
    SensorResolutionEdt->SetText(items.Shown(increment->Value, increment->UnitUUID));
  }
}

// Covers two sensors: the MotSen parameters belong to the X3 controls, the ExtSensor parameters to
// the X12 controls. The latter are the same parameters the linear motor's sensor page edits.
void TMotorWizardDialog::UpdateFeedbackBPage() {
  MotAnglePosRatioLabel->SetCaption(WizardText("MotAnglePositionRatio"));
  SensorOnX3TypeLabel->SetCaption(Colon("BaseOfAngleMeasuring"));
  FillComboBox(*FBOnX3Cbo, "MotSen_Type");
  RotMotRevolutionLabel->SetCaption(WizardText("1_Revolution") + "  =");
  RotMotCountDirLabel->SetCaption(Colon("Positive_Counting_Direction"));
  FillComboBox(*FBOnX3CountDirectionCbo, "MotSen_Count_Direction");
  UpdateValueBox(*FBOnX3PeriodLengthEdt, *FBOnX3PeriodLengthUnitLabel, "FBOnX3PeriodLength");
  FBOnX12Label->SetCaption(WizardText("ExternalPositionMeasuringSystem"));
  SensorOnX12TypeLabel->SetCaption(Colon("SensorOnX12"));
  FillComboBox(*FBOnX12Cbo, "ExtSensor_Type");
  FBOnX12CountDirLabel->SetCaption(Colon("Count_Direction"));
  FillComboBox(*FBOnX12CountDirCbo, "ExtSensor_Direction");
  FBOnX12ResLabel->SetCaption(Colon("Sensor_Resolution"));
  UpdateEditBox(*FBOnX12ResEdt, FBOnX12ResUnitLabel, "ExtSensor_Resolution");
}

// Type 0 hides all the X12 details. Unlike ShowExtSensorPage, direction and resolution are
// switched together here for every type. The pictures use the same numbers as there: 1, 2 and 4.
void TMotorWizardDialog::ShowFeedbackBPage() {
  const int32_t type = ChoiceOf("ExtSensor_Type");
  ShowControls({FBOnX12CountDirCbo, FBOnX12CountDirLabel, FBOnX12ResLabel, FBOnX12ResUnitLabel,
                FBOnX12ResEdt},
               type != 0);
  FBOnX12SinCosImg->SetVisible(type == 2);
  FBOnX12ABImg->SetVisible(type == 1);
  FBOnX12ABZImg->SetVisible(type == 4);
}

// Binds the same two position parameters as the linear motor's third homing page, but with
// controls of its own and without the drawings of stator and slider.
void TMotorWizardDialog::UpdateRotMotHomingPage() {
  RotMotAtHomePosLabel->SetCaption(WizardText("Motor_At_Home_Position"));
  RotMotAtInitPosLabel->SetCaption(WizardText("Motor_At_Initial_Position"));
  RotMotHoming3InfoTextLabel->SetCaption(WizardText("Homing3InfoText"));
  UpdateEditBox(*RotMotInitialPosEdit, RotMotInitialPosUnitLabel, "InitialPosConf_Position");
  UpdateEditBox(*RotMotHomePosEdit, RotMotHomePosUnitLabel, "HomeConf_HomePosition");
}

// Fills the four choices of a module. Which of them are visible and which entries are in error is
// left to ShowModulePage.
void TMotorWizardDialog::UpdateModulePage() {
  LMADFFileLabel->SetCaption(manager_.AdfName + ".adf");
  LMADFChangeBtn->SetCaption(WizardText("Change_Actuator") + " ...");
  LMGuideUnitLabel->SetCaption(Colon("Guide_Unit"));
  FillComboBox(*LMGuideUnitCbo, "GuideUnitType");
  LMStatorLabel->SetCaption(Colon("Stator"));
  FillComboBox(*LMStatorCbo, "StatorSubType");
  LMSliderLabel->SetCaption(Colon("Slider"));
  FillComboBox(*LMSliderCbo, "Slider");
  LMCoolingTypeLabel->SetCaption(Colon("Motor_Cooling"));
  FillComboBox(*LMCoolingTypeCbo, "Cooling");
}

// Works like ShowActuatorPage with the order guide unit, stator, cooling: the first open choice
// gets the prompt, what depends on it is marked as an error and hidden, and the method returns.
void TMotorWizardDialog::ShowModulePage() {
  // The slider is only displayed, not chosen: its box is filled again on each pass to show the
  // parameter's current state, and then disabled.
  FillComboBox(*LMSliderCbo, "Slider");
  LMSliderCbo->SetEnabled(false);
  const std::string please_select = WizardText("Please_select");
  // Looks up the description of the current choice. The index is tested before choice is used, and
  // a missing parameter gives -1, so a null pointer is never followed.
  const auto description_of = [this](const char* name) {
    auto* choice = dynamic_cast<TWizParEnum*>(manager_.GetParameter(name));
    const int32_t entry = choice ? choice->IndexOfValue(choice->Value) : -1;
    return entry >= 0 ? choice->GetEntryDescription(entry) : std::string();
  };
  const std::initializer_list<TControl*> slider_and_cooling = {
      LMSliderLabel, LMSliderCbo, LMCoolingTypeLabel, LMCoolingTypeCbo};
  // These entries are set and cleared together with the stator's. Slider_Direction is among them
  // because this page has no box for it.
  const auto below_stator = [this](bool error) {
    for (const char* name : {"Slider_Name", "Slider_Length", "Slider_ArtNr", "Motor_Name",
                             "Slider_Direction", "Force_Constant"}) {
      SetError(name, error);
    }
  };
  if (LMGuideUnitCbo->ItemIndex() < 0) {
    SetError("GuideUnit_Name", true, please_select);
    SetError("GuideUnit_ArtNr", true);
    SetError("GuideUnit_NominalStroke", true);
    // The stator and cooling entries get an empty message, so that only the guide unit asks for a
    // selection.
    SetError("Stator_Name", true, std::string());
    SetError("Stator_ArtNr", true);
    SetError("Cooling", true, std::string());
    below_stator(true);
    ShowControls({LMStatorLabel, LMStatorCbo}, false);
    ShowControls(slider_and_cooling, false);
    return;
  }
  // Once the guide unit is chosen, its description takes the place of the prompt. The stator is
  // treated the same way further down.
  SetError("GuideUnit_Name", false, description_of("GuideUnitType"));
  SetError("GuideUnit_ArtNr", false);
  SetError("GuideUnit_NominalStroke", false);
  ShowControls({LMStatorLabel, LMStatorCbo}, true);
  if (LMStatorCbo->ItemIndex() < 0) {
    SetError("Stator_Name", true, please_select);
    SetError("Stator_ArtNr", true);
    SetError("Cooling", true, std::string());
    below_stator(true);
    ShowControls(slider_and_cooling, false);
    return;
  }
  SetError("Stator_Name", false, description_of("StatorSubType"));
  SetError("Stator_ArtNr", false);
  // The selected stator is enough to clear the slider's entries; the slider box itself is not
  // tested here.
  below_stator(false);
  ShowControls(slider_and_cooling, true);
  // Cooling comes last and nothing else depends on it, so an open choice marks only its own entry
  // and hides nothing.
  if (LMCoolingTypeCbo->ItemIndex() < 0) {
    SetError("Cooling", true, please_select);
  } else {
    SetError("Cooling", false, std::string());
  }
}

// All four boxes must have a selection, including the disabled slider box. The user cannot set
// that one, so its index comes from the filling in ShowModulePage or UpdateModulePage.
bool TMotorWizardDialog::CheckModulePage() {
  return LMGuideUnitCbo->ItemIndex() >= 0 && LMSliderCbo->ItemIndex() >= 0 &&
         LMStatorCbo->ItemIndex() >= 0 && LMCoolingTypeCbo->ItemIndex() >= 0;
}

// Binds the supply voltage and the regeneration resistor's type. Both headings are set without a
// colon, the captions of the inputs with one.
void TMotorWizardDialog::UpdatePowerSupplyPage() {
  PowerSupplyLbl->SetCaption(WizardText("Power_Supply"));
  PSUVoltage->SetCaption(Colon("Nominal_Voltage"));
  UpdateEditBox(*PSUVoltageEdt, PSUVoltageUnit, "CurrCtrl_Nominal_Voltage");
  RegenerationResistorLbl->SetCaption(WizardText("Regeneration_Resistor"));
  RRType->SetCaption(Colon("Type"));
  FillComboBox(*RRTypeCbo, "RRType");
}

}  // namespace tav
