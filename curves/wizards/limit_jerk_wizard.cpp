/*
 * Turns six move parameters into a jerk-limited motion law. The profile's constructor first finds
 * the highest peak speed the stroke allows, caps it with the speed limit, and derives from that
 * speed the ramp distances, the accelerations reached and the phase end times. Derive builds such
 * a profile for the info values and the point proposal; Shape builds its own from the stored
 * parameters and evaluates it at a fraction of the duration. Distances are computed unsigned, and
 * the sign is applied only to the results.
 */
#include "curves/wizards/limit_jerk_wizard.h"

#include <cmath>

#include "runtime/exception.h"
#include "runtime/text/float_failures.h"

namespace tav {

namespace {
// The seven phases from the parameters start, end, speed limit, acceleration limit,
// deceleration limit and jerk limit; phase i ends at times[i - 1], the last at the duration.
struct TLimitJerkProfile {
  double start, distance, sign, accel_limit, decel_limit, jerk;
  double speed_limit;  // the highest peak speed the stroke allows
  double speed;        // the peak speed
  double accel_distance, decel_distance, constant_distance;
  double acceleration, deceleration;  // reached
  double t1, t2, t3, t4, t5, t6, t7;

  explicit TLimitJerkProfile(const std::vector<double>& p)
      : start(p[0]), distance(std::fabs(p[1] - p[0])), sign(p[1] - p[0] >= 0 ? 1 : -1),
        accel_limit(p[3]), decel_limit(p[4]), jerk(p[5]) {
    const double limit = p[2];
    const double a_min = accel_limit >= decel_limit ? decel_limit : accel_limit;
    const double a_max = accel_limit > decel_limit ? accel_limit : decel_limit;
    // Neither acceleration limit reached, only the smaller one, both.
    const double v1 =
        RealDivide(CheckedReal(std::pow(jerk * jerk * distance / 2, 2.0 / 3.0)), jerk);
    // With u = sqrt(jerk * speed), the two ramps together cover u * u * (a_min + u) * (a_min + u)
    // / (2 * jerk * jerk * a_min); setting that equal to the stroke leaves a quadratic in u.
    const double root = CheckedReal(std::sqrt(
        a_min * a_min + 4 * std::sqrt(2.0) * jerk * CheckedReal(std::sqrt(distance * a_min))));
    const double v2 = RealDivide((root - a_min) * (root - a_min), 4 * jerk);
    const double s = a_min * a_max * (a_min + a_max);
    const double v3 = RealDivide(
        CheckedReal(std::sqrt((8 * distance * jerk * jerk + s) * s)) - s,
        2 * jerk * (a_min + a_max));
    // A ramp needs a speed of limit * limit / jerk to reach its limit, so a candidate holds only
    // below that bound. Stroke 16, jerk 1 and both limits 3 give v1 = 4, which is below 9, and two
    // ramps of 8 each fill the stroke.
    speed_limit = v1 < RealDivide(a_min * a_min, jerk)   ? v1
                  : v2 < RealDivide(a_max * a_max, jerk) ? v2
                                                         : v3;
    speed = speed_limit < limit ? speed_limit : limit;
    accel_distance = RampDistance(accel_limit);
    decel_distance = RampDistance(decel_limit);
    // Set to 0 outright when the ramps fill the stroke, so that rounding leaves no tiny or
    // negative rest.
    constant_distance = limit > speed_limit ? 0 : distance - accel_distance - decel_distance;
    acceleration = Reached(accel_limit);
    deceleration = Reached(decel_limit);
    t1 = RealDivide(acceleration, jerk);
    // When the limit is not reached, the acceleration is sqrt(jerk * speed), so t2 falls on t1 and
    // the constant-acceleration phase vanishes: speed 4 and jerk 1 give 2 for both.
    t2 = RealDivide(speed, acceleration);
    t3 = t1 + t2;
    t4 = t3 + RealDivide(constant_distance, speed);
    t5 = t4 + RealDivide(deceleration, jerk);
    t6 = t4 + RealDivide(speed, deceleration);
    t7 = t6 + RealDivide(deceleration, jerk);
  }

  // The distance to reach the peak speed under a limit of the acceleration.
  double RampDistance(double limit) const {
    if (RealDivide(limit * limit, jerk) > speed) {
      return RealDivide(CheckedReal(std::pow(jerk * speed, 1.5)), jerk * jerk);
    }
    return RealDivide(limit * limit * speed + speed * speed * jerk, 2 * jerk * limit);
  }

  // The acceleration reached on the way to the peak speed under a limit.
  double Reached(double limit) const {
    const double peak = CheckedReal(std::sqrt(jerk * speed));
    return peak < limit ? peak : limit;
  }

  // The distance covered at time t.
  double Covered(double t) const {
    if (t < t1) return jerk * t * t * t / 6;
    if (t < t2) {
      return jerk * t1 * t1 * t1 / 6 + jerk * t1 * t1 / 2 * (t - t1) +
             accel_limit / 2 * (t - t1) * (t - t1);
    }
    // Measured back from the end of the ramp, where the speed is full and the acceleration is 0.
    if (t < t3) return accel_distance - speed * (t3 - t) + jerk * Cube(t3 - t) / 6;
    if (t < t4) return accel_distance + speed * (t - t3);
    if (t < t5) {
      return accel_distance + constant_distance + speed * (t - t4) - jerk * Cube(t - t4) / 6;
    }
    if (t < t6) {
      const double w =
          accel_distance + constant_distance + speed * (t5 - t4) - jerk * Cube(t5 - t4) / 6;
      // t7 - t6 is as long as t5 - t4, so the bracket is the speed left at t5.
      return w + (speed - jerk * (t7 - t6) * (t7 - t6) / 2) * (t - t5) -
             decel_limit / 2 * (t - t5) * (t - t5);
    }
    return distance - jerk * Cube(t7 - t) / 6;
  }

  static double Cube(double x) { return x * x * x; }
};
}  // namespace

TCurveWizard::TDerived TLimitJerkWizard::Derive(const std::vector<double>& p,
                                                const TUnitService&, int32_t max_points) const {
  // Checked before the profile is built: without a stroke the peak speed is 0 and the phase times
  // would divide 0 by 0.
  if (p[0] == p[1]) throw Exception("Range Error!\r\rStroke must not be zero!");
  const TLimitJerkProfile profile(p);
  return {{profile.t7, p[1] - p[0], profile.sign * profile.speed, profile.acceleration,
           profile.deceleration},
          profile.t7,
          ProposalFrom(profile.t7, max_points)};
}

TCurveWizard::TShape TLimitJerkWizard::Shape() const {
  // The function owns its copy of the profile, so later changes of the parameters do not reach it.
  return [profile = TLimitJerkProfile({Par(0), Par(1), Par(2), Par(3), Par(4), Par(5)})](
             double fraction) {
    return profile.start + profile.sign * profile.Covered(fraction * profile.t7);
  };
}

}  // namespace tav
