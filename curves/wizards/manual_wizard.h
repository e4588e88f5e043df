#pragma once

#include <string>
#include <vector>

#include "curves/wizards/curve_wizard.h"

namespace tav {

// Curves made by hand, or read from a value file: P1 length. Every setpoint is 0.
class TManualWizard : public TCurveWizard {
 public:
  TManualWizard(TCurveTypeFile& types, const std::string& name) : TCurveWizard(types, name, 1) {}
  int32_t GetWizardType() const override { return 0x0101; }

 protected:
  TDerived Derive(const std::vector<double>& p, const TUnitService& units,
                  int32_t max_points) const override;
  TShape Shape() const override;
};

}  // namespace tav
