/*
 * Computes a point-to-point move with a trapezoidal or triangular speed curve. The profile's
 * constructor decides between the two and fixes the times; Derive checks the input and reports
 * duration, stroke and signed peak speed, and Shape evaluates a profile of its own at a fraction
 * of the duration.
 */
#include "curves/wizards/p_to_p_wizard.h"

#include <cmath>

#include "curves/data/curve_units.h"
#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "runtime/exception.h"
#include "runtime/text/float_failures.h"

namespace tav {

namespace {
// The move from the parameters start, end, speed, acceleration and deceleration: accelerating
// until accel_time, then at peak speed for constant_time, then decelerating until duration.
struct TPToPProfile {
  double start, end, sign, acceleration, deceleration;
  double accel_distance;  // at the speed limit
  double accel_time, constant_time, peak_speed, duration;

  explicit TPToPProfile(const std::vector<double>& p)
      : start(p[0]), end(p[1]), sign(end > start ? 1 : end < start ? -1 : 0),
        acceleration(p[3]), deceleration(p[4]) {
    const double speed = p[2], distance = std::fabs(end - start);
    accel_distance = RealDivide(speed * speed, 2 * acceleration);
    const double decel_distance = RealDivide(speed * speed, 2 * deceleration);
    // Deceleration takes acceleration / deceleration times as long as acceleration, so the whole
    // triangle lasts ratio times accel_time.
    const double ratio = RealDivide(acceleration, deceleration) + 1;
    if (accel_distance + decel_distance >= distance) {  // the speed limit is never reached
      // Stroke 4 with acceleration and deceleration 1 gives ratio 2, peak speed 2, accel_time 2
      // and duration 4.
      peak_speed = CheckedReal(std::sqrt(RealDivide(distance * 2 * acceleration, ratio)));
      accel_time = CheckedReal(std::sqrt(RealDivide(2 * distance, acceleration * ratio)));
      constant_time = 0;
      duration = CheckedReal(std::sqrt(RealDivide(distance * 2 * ratio, acceleration)));
    } else {
      peak_speed = speed;
      accel_time = RealDivide(speed, acceleration);
      constant_time = RealDivide(distance - accel_distance - decel_distance, speed);
      duration = accel_time + RealDivide(speed, deceleration) + constant_time;
    }
  }

  double Position(double t) const {
    if (t < accel_time) return start + sign * acceleration * t * t / 2;
    // Not entered for a triangle, whose constant_time is 0; accel_distance, which then still
    // belongs to the unreached speed limit, is therefore never used there.
    if (t < accel_time + constant_time) {
      return start + sign * (accel_distance + peak_speed * (t - accel_time));
    }
    // Measured back from the end, so that the curve arrives exactly at end when t equals duration.
    return end - sign * deceleration * (duration - t) * (duration - t) / 2;
  }
};

// The largest signed 32-bit number, compared with the duration in raw counts of its unit.
constexpr int64_t kLongestRawDuration = (int64_t{1} << 31) - 1;
}  // namespace

TCurveWizard::TDerived TPToPWizard::Derive(const std::vector<double>& p,
                                           const TUnitService& units,
                                           int32_t max_points) const {
  if (p[0] == p[1]) throw Exception("Range Error!\r\rStroke must not be zero!");
  const TPToPProfile profile(p);
  const TDeviceUnit& time_unit = RequireUnit(&units, GetInfoValueUnit(0));
  // The limit applies to raw counts, so the longest duration accepted in seconds depends on the
  // scaling of the unit of info value 0, the duration.
  if (time_unit.ScaledToRaw(usSI, profile.duration) > kLongestRawDuration) {
    const TUnitSystem system = CurrentUnitSystem();
    throw Exception("Curve lenght " +
                    time_unit.RawToText(system, time_unit.ScaledToRaw(usSI, profile.duration)) +
                    " " + time_unit.GetCaption(system) +
                    ". Curve is too slow! Please change velocity, acceleration  or the stroke!");
  }
  return {{profile.duration, p[1] - p[0], profile.sign * profile.peak_speed},
          profile.duration,
          ProposalFrom(profile.duration, max_points)};
}

TCurveWizard::TShape TPToPWizard::Shape() const {
  return [profile = TPToPProfile({Par(0), Par(1), Par(2), Par(3), Par(4)})](double fraction) {
    return profile.Position(fraction * profile.duration);
  };
}

}  // namespace tav
