/*
 * Computes positions and peak values of two rest-to-rest motion laws as plain functions without
 * state. The peak functions take a signed stroke and keep its sign in the speed only.
 */
#include "curves/wizards/motion_profiles.h"

#include <cmath>
#include <numbers>

#include "runtime/text/float_failures.h"

namespace tav {

double SinePosition(double fraction, double start, double end) {
  // The sine runs from -1 to 1 as its angle goes from -pi/2 to pi/2; adding 1 and halving gives 0
  // to 1.
  return (end - start) / 2 * (std::sin(fraction * std::numbers::pi - std::numbers::pi / 2) + 1) +
         start;
}

std::vector<double> SinePeaks(double stroke, double duration) {
  const double speed = RealDivide(stroke * std::numbers::pi, 2 * duration);
  return {speed, RealDivide(std::fabs(speed) * std::numbers::pi, duration)};
}

double MinJerkPosition(double x, double length, double start, double end) {
  const double distance = std::fabs(end - start);
  const double sign = end >= start ? 1 : -1;
  const double jerk = RealDivide(32 * distance, length * length * length);
  const double acceleration = RealDivide(8 * distance, length * length);
  // The signed speed at the quarter points, half the peak. Stroke 12 over length 4 gives jerk 6,
  // acceleration 6, speed 3 and a quarter rise of 1.
  const double speed = sign * RealDivide(distance, length);
  const double quarter = length / 4;
  const double quarter_rise = jerk * quarter * quarter * quarter / 6;
  if (x < quarter) return start + sign * jerk * x * x * x / 6;
  if (x < length / 2) {
    const double u = x - quarter;
    return start + sign * quarter_rise + speed * u + sign * acceleration * u * u / 2 -
           sign * jerk * u * u * u / 6;
  }
  if (x < 3 * quarter) {
    // The second half mirrors the first and is measured back from the end, so x = length yields
    // exactly end.
    const double u = 3 * quarter - x;
    return end - sign * quarter_rise - speed * u - sign * acceleration * u * u / 2 +
           sign * jerk * u * u * u / 6;
  }
  const double rest = length - x;
  return end - sign * jerk * rest * rest * rest / 6;
}

std::vector<double> MinJerkPeaks(double stroke, double duration) {
  const double distance = std::fabs(stroke);
  return {RealDivide(2 * stroke, duration), RealDivide(8 * distance, duration * duration),
          RealDivide(32 * distance, duration * duration * duration)};
}

}  // namespace tav
