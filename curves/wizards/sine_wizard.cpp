/*
 * Wraps the shared sine profile for a move over time. Derive reports the stroke followed by the
 * peaks; Shape needs only start and end, since its argument is already a fraction of the duration.
 */
#include "curves/wizards/sine_wizard.h"

#include "curves/wizards/motion_profiles.h"

namespace tav {

TCurveWizard::TDerived TSineWizard::Derive(const std::vector<double>& p, const TUnitService&,
                                           int32_t max_points) const {
  const double duration = p[0], stroke = p[2] - p[1];
  std::vector<double> info{stroke};
  for (const double peak : SinePeaks(stroke, duration)) info.push_back(peak);
  return {info, duration, ProposalFrom(duration, max_points)};
}

TCurveWizard::TShape TSineWizard::Shape() const {
  return [start = Par(1), end = Par(2)](double fraction) {
    return SinePosition(fraction, start, end);
  };
}

}  // namespace tav
