/*
 * Holds one position for a given time: the duration becomes the curve's length, with two points
 * and no info values.
 */
#include "curves/wizards/standstill_wizard.h"

namespace tav {

TCurveWizard::TDerived TStandstillWizard::Derive(const std::vector<double>& p,
                                                 const TUnitService&, int32_t) const {
  return {{}, p[0], 2};
}

TCurveWizard::TShape TStandstillWizard::Shape() const {
  return [position = Par(1)](double) { return position; };
}

}  // namespace tav
