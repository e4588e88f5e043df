#pragma once

#include "edition/forms/setup/zeb_act_setup_form.h"
#include "ui/controls/image.h"

namespace tav {

// The actuator setup of a module: homing mode, in-target window, cooling and the external
// sensor only. The sensor controls are enabled whenever the drive has the sensor values,
// whatever the sensor type.
class TZebActSetupMPModuleForm : public TZebActSetupForm {
 public:
  explicit TZebActSetupMPModuleForm(TComponent* owner);

  void Setup(TZebService& service, TUnitManager& units, TSLDictionary& texts);
  void OKBtnClick() { ApplyNewSetting(); }
  void ApplyNewSetting() override;

  TImage* HomingImage;
  TButton* ApplyBtn;
};

}  // namespace tav
