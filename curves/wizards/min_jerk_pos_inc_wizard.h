#pragma once

#include <string>
#include <vector>

#include "curves/wizards/curve_wizard.h"

namespace tav {

// Minimum jerk over master position: P1 master speed, P2 master length L, P3 start, P4 end.
// Info values: the duration, the stroke, the peak speed, the peak acceleration and the jerk.
class TMinJerkPosIncWizard : public TCurveWizard {
 public:
  TMinJerkPosIncWizard(TCurveTypeFile& types, const std::string& name) : TCurveWizard(types, name, 4) {}
  int32_t GetWizardType() const override { return 0x1501; }

 protected:
  TDerived Derive(const std::vector<double>& p, const TUnitService& units,
                  int32_t max_points) const override;
  TShape Shape() const override;
};

}  // namespace tav
