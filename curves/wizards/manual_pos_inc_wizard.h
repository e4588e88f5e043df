#pragma once

#include <string>

#include "curves/wizards/manual_wizard.h"

namespace tav {

// Curves over master position made by hand: P1 master length. Every setpoint is 0.
class TManualPosIncWizard : public TManualWizard {
 public:
  using TManualWizard::TManualWizard;
  int32_t GetWizardType() const override { return 0x1101; }
};

}  // namespace tav
