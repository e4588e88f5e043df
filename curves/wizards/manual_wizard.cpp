/*
 * Reports the first parameter as the curve's length, with two points, and yields 0 at every
 * fraction.
 */
#include "curves/wizards/manual_wizard.h"

namespace tav {

TCurveWizard::TDerived TManualWizard::Derive(const std::vector<double>& p, const TUnitService&,
                                             int32_t) const {
  return {{}, p[0], 2};
}

TCurveWizard::TShape TManualWizard::Shape() const {
  return [](double) { return 0.0; };
}

}  // namespace tav
