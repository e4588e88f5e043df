#pragma once

#include <string>
#include <vector>

#include "curves/wizards/curve_wizard.h"

namespace tav {

// Constant acceleration, speed and deceleration over given master lengths: P1 master speed, P2
// start, P3 end, P4 acceleration length, P5 constant-speed length, P6 deceleration length. Info
// values: the stroke, the duration, the master length, the acceleration, the speed and the
// deceleration.
class TVALengthPosIncWizard : public TCurveWizard {
 public:
  TVALengthPosIncWizard(TCurveTypeFile& types, const std::string& name) : TCurveWizard(types, name, 6) {}
  int32_t GetWizardType() const override { return 0x1401; }

 protected:
  TDerived Derive(const std::vector<double>& p, const TUnitService& units,
                  int32_t max_points) const override;
  TShape Shape() const override;
};

}  // namespace tav
