/*
 * Computes a motion of constant acceleration, constant speed and constant deceleration, laid over
 * the master position. Derive checks the parameters and gives the cam length from phase lengths
 * rounded one by one. Shape works from the values and the length stored by the last successful
 * check, and computes the ramp ends anew without rounding. With master speed 100, speed 50, a path
 * from 0 to 100 and 20 for both ramps, the phases last 0.8, 1.2 and 0.8, which gives lengths 80,
 * 120 and 80 and a cam length of 280.
 */
#include "curves/wizards/conv_sync_pos_inc_wizard.h"

#include <cmath>

#include "runtime/exception.h"
#include "runtime/text/float_failures.h"
#include "runtime/text/real_to_int.h"

namespace tav {

namespace {
// Values read on raw steps carry rounding errors: a stroke equal to both distances must pass.
constexpr double kStrokeTolerance = 1E-9;

double Rounded(double value) { return static_cast<double>(RoundToInt64(value)); }
}  // namespace

TCurveWizard::TDerived TConvSyncPosIncWizard::Derive(const std::vector<double>& p,
                                                     const TUnitService&,
                                                     int32_t max_points) const {
  const double master_speed = p[0], speed = p[1], stroke = p[3] - p[2];
  const double accel_distance = p[4], decel_distance = p[5];
  const double distance = std::fabs(stroke);
  const double sign = stroke > 0 ? 1 : stroke < 0 ? -1 : 0;
  if (accel_distance + decel_distance > distance * (1 + kStrokeTolerance)) {
    throw Exception("Range Error!\r\r" + GetParameterCaption(4) + " + " + GetParameterCaption(5) +
                    " has to be less than the desired stroke!");
  }
  // The tolerance lets the two ramps exceed the stroke by a trace, which would make this distance
  // slightly negative.
  const double constant_distance = std::fmax(distance - accel_distance - decel_distance, 0);
  // From v² = 2·a·s: speed 50 over a distance of 20 gives 2500 / 40 = 62.5. The sign follows the
  // direction of the stroke.
  const double acceleration = sign * RealDivide(speed * speed, 2 * accel_distance);
  const double deceleration = sign * RealDivide(speed * speed, 2 * decel_distance);
  const double accel_time = RealDivide(2 * accel_distance, speed);
  const double decel_time = RealDivide(2 * decel_distance, speed);
  const double constant_time = RealDivide(constant_distance, speed);
  const double duration = accel_time + decel_time + constant_time;
  // Each phase is rounded by itself, so the sum can differ from the rounded total: three phases of
  // 33.4 give 99, not 100.
  const double constant_length = Rounded(constant_time * master_speed);
  const double accel_length = Rounded(accel_time * master_speed);
  const double decel_length = Rounded(decel_time * master_speed);
  const double cam_length = accel_length + decel_length + constant_length;
  // Short phases can all round to 0 even when the duration is positive.
  if (cam_length <= 0) {
    throw Exception("Range Error!\r\rCam Length must be greater than zero!");
  }
  // The info values are matched to the definition's "UserInfo" by position alone, so this order
  // must agree with it.
  return {{stroke, duration, cam_length, accel_length, decel_length, acceleration, deceleration},
          cam_length,
          ProposalFrom(duration, max_points)};
}

TCurveWizard::TShape TConvSyncPosIncWizard::Shape() const {
  const double master_speed = Par(0), speed = Par(1), start = Par(2), end = Par(3);
  const double accel_distance = Par(4), decel_distance = Par(5);
  const double sign = end > start ? 1 : end < start ? -1 : 0;
  const double ratio = RealDivide(speed, master_speed);
  const double accel_end = RealDivide(2 * accel_distance * master_speed, speed);
  const double decel_start = CurveLength() - RealDivide(2 * decel_distance * master_speed, speed);
  // The constant phase runs straight between the ends of the two ramps, which the rounded cam
  // length moves apart: the slave keeps its position where the ramps meet it.
  const double synced_from = start + sign * accel_distance;
  const double synced_to = end - sign * decel_distance;
  // Everything is captured by value, so the function does not depend on the generator's later
  // state.
  return [=, length = CurveLength()](double fraction) {
    const double x = fraction * length;
    if (x < accel_end) {
      return start + sign * RealDivide(ratio * ratio * x * x, 4 * accel_distance);
    }
    if (x < decel_start) {
      return synced_from +
             (x - accel_end) * RealDivide(synced_to - synced_from, decel_start - accel_end);
    }
    // The deceleration is the acceleration ramp run backwards from the end, so at fraction 1 the
    // rest is 0 and the curve ends exactly at the end position.
    const double rest = length - x;
    return end - sign * RealDivide(ratio * ratio * rest * rest, 4 * decel_distance);
  };
}

}  // namespace tav
