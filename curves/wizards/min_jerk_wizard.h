#pragma once

#include <string>
#include <vector>

#include "curves/wizards/curve_wizard.h"

namespace tav {

// Minimum jerk over time: P1 duration T, P2 start, P3 end. Info values: the stroke, the peak
// speed, the peak acceleration and the jerk.
class TMinJerkWizard : public TCurveWizard {
 public:
  TMinJerkWizard(TCurveTypeFile& types, const std::string& name) : TCurveWizard(types, name, 3) {}
  int32_t GetWizardType() const override { return 0x0501; }

 protected:
  TDerived Derive(const std::vector<double>& p, const TUnitService& units,
                  int32_t max_points) const override;
  TShape Shape() const override;
};

}  // namespace tav
