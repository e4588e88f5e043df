#pragma once

#include "edition/forms/setup/zeb_io_setup_form.h"

namespace tav {

// The IO setup of the drive variant with 8 commands: the control inputs in use and the trigger
// debounce time.
class TZebIOSetupMPForm : public TZebIOSetupForm {
 public:
  explicit TZebIOSetupMPForm(TComponent* owner);

  void Setup(TZebService& service, TUnitManager& units, TSLDictionary& texts);
  void ApplyNewSetting() override;

  TGroupBox* CmdInputGrBox;
};

}  // namespace tav
