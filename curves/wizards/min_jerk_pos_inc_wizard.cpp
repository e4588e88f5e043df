/*
 * Applies the shared minimum-jerk profile to a master length. Derive divides that length by the
 * master speed to get a duration, from which the peaks and the point proposal follow, while the
 * curve itself is measured in master length; Shape needs no speed at all.
 */
#include "curves/wizards/min_jerk_pos_inc_wizard.h"

#include "curves/wizards/motion_profiles.h"
#include "runtime/text/float_failures.h"

namespace tav {

TCurveWizard::TDerived TMinJerkPosIncWizard::Derive(const std::vector<double>& p,
                                                    const TUnitService&,
                                                    int32_t max_points) const {
  const double length = p[1], stroke = p[3] - p[2];
  const double duration = RealDivide(length, p[0]);
  std::vector<double> info{duration, stroke};
  for (const double peak : MinJerkPeaks(stroke, duration)) info.push_back(peak);
  return {info, length, ProposalFrom(duration, max_points)};
}

TCurveWizard::TShape TMinJerkPosIncWizard::Shape() const {
  return [length = Par(1), start = Par(2), end = Par(3)](double fraction) {
    return MinJerkPosition(fraction * length, length, start, end);
  };
}

}  // namespace tav
