#pragma once

#include <string>
#include <vector>

#include "curves/wizards/curve_wizard.h"

namespace tav {

// Half a sine wave over time: P1 duration T, P2 start s, P3 end e. Info values: the stroke, the
// peak speed and the peak acceleration.
class TSineWizard : public TCurveWizard {
 public:
  TSineWizard(TCurveTypeFile& types, const std::string& name) : TCurveWizard(types, name, 3) {}
  int32_t GetWizardType() const override { return 0x0301; }

 protected:
  TDerived Derive(const std::vector<double>& p, const TUnitService& units,
                  int32_t max_points) const override;
  TShape Shape() const override;
};

}  // namespace tav
