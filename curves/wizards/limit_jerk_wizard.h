#pragma once

#include <string>
#include <vector>

#include "curves/wizards/curve_wizard.h"

namespace tav {

// Limited jerk over time, in seven phases (jerk up, constant acceleration, jerk down, constant
// speed, and the same down): P1 start, P2 end, P3 speed limit, P4 acceleration limit, P5
// deceleration limit, P6 jerk limit. Info values: the duration, the stroke, the peak speed and the
// reached acceleration and deceleration.
class TLimitJerkWizard : public TCurveWizard {
 public:
  TLimitJerkWizard(TCurveTypeFile& types, const std::string& name) : TCurveWizard(types, name, 6) {}
  int32_t GetWizardType() const override { return 0x0701; }

 protected:
  TDerived Derive(const std::vector<double>& p, const TUnitService& units,
                  int32_t max_points) const override;
  TShape Shape() const override;
};

}  // namespace tav
