#pragma once

#include <string>
#include <vector>

#include "curves/wizards/curve_wizard.h"

namespace tav {

// Standing still over time: P1 duration, P2 position. No info values.
class TStandstillWizard : public TCurveWizard {
 public:
  TStandstillWizard(TCurveTypeFile& types, const std::string& name) : TCurveWizard(types, name, 2) {}
  int32_t GetWizardType() const override { return 0x0201; }

 protected:
  TDerived Derive(const std::vector<double>& p, const TUnitService& units,
                  int32_t max_points) const override;
  TShape Shape() const override;
};

}  // namespace tav
