#pragma once

#include <string>
#include <vector>

#include "curves/wizards/curve_wizard.h"

namespace tav {

// Point to point over time at constant acceleration, speed and deceleration: P1 start, P2 end,
// P3 speed, P4 acceleration, P5 deceleration; a stroke too short for the speed makes a triangle.
// Info values: the duration, the stroke and the peak speed.
class TPToPWizard : public TCurveWizard {
 public:
  TPToPWizard(TCurveTypeFile& types, const std::string& name) : TCurveWizard(types, name, 5) {}
  int32_t GetWizardType() const override { return 0x0401; }

 protected:
  TDerived Derive(const std::vector<double>& p, const TUnitService& units,
                  int32_t max_points) const override;
  TShape Shape() const override;
};

}  // namespace tav
