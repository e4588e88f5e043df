/*
 * Holds one position over a master length. The master speed serves only to derive the duration;
 * two points are enough for a constant curve.
 */
#include "curves/wizards/standstill_pos_inc_wizard.h"

#include "runtime/text/float_failures.h"

namespace tav {

TCurveWizard::TDerived TStandstillPosIncWizard::Derive(const std::vector<double>& p,
                                                       const TUnitService&, int32_t) const {
  return {{RealDivide(p[1], p[0])}, p[1], 2};
}

TCurveWizard::TShape TStandstillPosIncWizard::Shape() const {
  return [position = Par(2)](double) { return position; };
}

}  // namespace tav
