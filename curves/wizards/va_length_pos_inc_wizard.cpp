/*
 * Builds a move from three given master lengths, with the position rising parabolically, linearly
 * and parabolically again. Derive and Shape each compute the slope from the same formula, so a
 * change to one must be made in the other.
 */
#include "curves/wizards/va_length_pos_inc_wizard.h"

#include "runtime/text/float_failures.h"

namespace tav {

TCurveWizard::TDerived TVALengthPosIncWizard::Derive(const std::vector<double>& p,
                                                     const TUnitService&,
                                                     int32_t max_points) const {
  const double master_speed = p[0], stroke = p[2] - p[1];
  const double accel_length = p[3], constant_length = p[4], decel_length = p[5];
  // The ramps count half because their mean slope is half the full one. Lengths 2, 4 and 2 give
  // height 6, so a stroke of 12 has slope 2.
  const double height = accel_length / 2 + constant_length + decel_length / 2;
  const double length = accel_length + constant_length + decel_length;
  const double slope = RealDivide(stroke, height);  // stroke per master length at speed
  const double duration = RealDivide(length, master_speed);
  return {{stroke, duration, length,
           RealDivide(master_speed * master_speed * slope, accel_length),
           master_speed * slope,
           RealDivide(master_speed * master_speed * slope, decel_length)},
          length,
          ProposalFrom(duration, max_points)};
}

TCurveWizard::TShape TVALengthPosIncWizard::Shape() const {
  const double start = Par(1), end = Par(2);
  const double accel_length = Par(3), constant_length = Par(4), decel_length = Par(5);
  const double slope = RealDivide(end - start, accel_length / 2 + constant_length +
                                                   decel_length / 2);
  const double length = accel_length + constant_length + decel_length;
  return [=](double fraction) {
    const double x = fraction * length;
    if (x < accel_length) return start + RealDivide(x * x, 2 * accel_length) * slope;
    if (x < accel_length + constant_length) {
      return start + accel_length / 2 * slope + (x - accel_length) * slope;
    }
    // Measured back from the end. In the example above, x = 6 leaves rest 2 and gives start + 10,
    // where the linear piece ends too.
    const double rest = length - x;
    return end - RealDivide(rest * rest, 2 * decel_length) * slope;
  };
}

}  // namespace tav
