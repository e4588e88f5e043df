/*
 * Arranges the shared actuator groups in two columns for the module dialog, adds an image and an
 * OK button, and runs the setup. Setup loads the copies, then the captions, then the selection; OK
 * writes the copies to the service and closes with mrOk.
 */
#include "edition/forms/setup/zeb_act_setup_mp_module_form.h"

#include "edition/service/zeb_service.h"

namespace tav {

TZebActSetupMPModuleForm::TZebActSetupMPModuleForm(TComponent* owner) : TZebActSetupForm(owner) {
  SetName("ZebActSetupMPModuleForm");
  SetClientSize(624, 330);
  const int width = HomingModeGrBox->Width();
  const int right = 16 + width;
  HomingModeGrBox->SetCaption("Homing Mode");
  RadioHomeIn->SetCaption("Move to inner Hardstop");
  RadioHomeOut->SetCaption("Move outer Hardstop");
  HomingImage = new TImage(this);
  HomingImage->SetBounds(12, 22, 120, 90);
  HomingImage->SetParent(HomingModeGrBox);
  PosMonitoringGrBox->SetBounds(8, 136, width, 56);
  CoolingGrBox->SetBounds(8, 200, width, 96);
  ExtSensorGrBox->SetBounds(right, 8, width, 176);
  ApplyBtn = new TButton(this);
  ApplyBtn->SetCaption("OK");
  // With width 300, right is 316: OK spans 454 to 529 and Cancel 541 to 616, leaving 8 of the 624
  // free.
  ApplyBtn->SetBounds(right + width - 162, 296, 75, 25);
  ApplyBtn->OnClick = [this](TComponent&) { OKBtnClick(); };
  ApplyBtn->SetParent(this);
  CancelBtn->SetBounds(right + width - 75, 296, 75, 25);
}

void TZebActSetupMPModuleForm::Setup(TZebService& service, TUnitManager& units,
                                     TSLDictionary& texts) {
  CopyShared(service, units, texts);
  ShowSharedCaptions("HomingAutoMoveIn", "HomingAutoMoveOut");
  ApplyBtn->SetCaption(Text("OK"));
  EnableControls({ExtSensorGrBox, SensorTypeLbl, RadioNone, RadioIncremental, RadioSinCos,
                  CountDirectionLbl, ResolutionLbl, ResolutionUnitLbl, CountDirectionChk,
                  ResolutionEdt},
                 !service.Reduced);
  SelectShared();
  UpdateView();
  // Last, because SelectShared may run button handlers that mark the untouched dialog as modified.
  ClearModified();
}

void TZebActSetupMPModuleForm::ApplyNewSetting() {
  ApplyShared();
  CloseWith(mrOk);
}

}  // namespace tav
