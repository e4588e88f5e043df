#pragma once

#include <cstdint>

#include "edition/forms/setup/zeb_setup_form.h"
#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/controls/radio_button.h"

namespace tav {

class TDeviceUnit;
class TSLDictionary;
class TUnitManager;
class TZebService;

// The regeneration resistor: none or one of two models, and the voltage at which it turns off.
// The threshold stays in the working copies and is written whatever the type.
class TZebRRSetupForm : public TZebSetupForm {
 public:
  explicit TZebRRSetupForm(TComponent* owner);

  void Setup(TZebService& service, TUnitManager& units, TSLDictionary& texts);
  void ApplyNewSetting() override;

  TLabel* RRTypeLbl;
  TRadioButton* RRNone;
  TRadioButton* RRType1;
  TRadioButton* RRType2;
  TLabel* RRTurnOffLbl;
  TEdit* RRTurnOffEdt;
  TLabel* RRTurnOffUnitLbl;
  TButton* ApplyBtn;
  TButton* CancelBtn;

 private:
  void TypeChosen(TRadioButton& radio, int32_t type);
  void RRTurnOffEdtExit();
  std::string LevelText(int64_t raw) const;

  const TDeviceUnit* voltage_unit_ = nullptr;
  int32_t resistor_type_ = 0;
  int32_t threshold_level_ = 0;
};

}  // namespace tav
