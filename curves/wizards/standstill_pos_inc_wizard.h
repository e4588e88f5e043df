#pragma once

#include <string>
#include <vector>

#include "curves/wizards/curve_wizard.h"

namespace tav {

// Standing still over master position: P1 master speed, P2 master length, P3 position. Info
// value: the duration.
class TStandstillPosIncWizard : public TCurveWizard {
 public:
  TStandstillPosIncWizard(TCurveTypeFile& types, const std::string& name) : TCurveWizard(types, name, 3) {}
  int32_t GetWizardType() const override { return 0x1201; }

 protected:
  TDerived Derive(const std::vector<double>& p, const TUnitService& units,
                  int32_t max_points) const override;
  TShape Shape() const override;
};

}  // namespace tav
