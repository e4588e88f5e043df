/*
 * Derives the greatest force, acceleration and velocity of the axis from drive parameters and
 * gives them as text in the current unit system. Calculate gathers the inputs,
 * ComputeZebMotionLimits does the arithmetic on them alone, and the result stays in limits_. The
 * text getters do not recalculate, so Calculate has to run again after a parameter change.
 */
#include "edition/configurator/zeb_motion_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "runtime/text/number_text.h"

namespace tav {

namespace {
constexpr double kGravity = 9.8064;
constexpr double kResistanceTemperature = 70;  // °C the limits hold for
constexpr double kCopperCoefficient = 0.0039;  // per °C
constexpr double kReferenceSupply = 72;        // V of the velocity parameter
enum : int { kForceUnit = 9, kVelocityUnit = 6, kAccelerationUnit = 7 };
}  // namespace

TZebMotionLimits ComputeZebMotionLimits(const TZebMotionInputs& in) {
  TZebMotionLimits limits;
  // Scales the resistance to 70 °C: 2 ohms given at 25 °C become (45 * 0.0039 + 1) * 2 = 2.351
  // ohms.
  const double hot_resistance =
      ((kResistanceTemperature - in.ResistanceTemperature) * kCopperCoefficient + 1) *
      in.Resistance;
  const double current =
      hot_resistance > 0
          ? std::min({in.SupplyVoltage / hot_resistance, in.MotorCurrentLimit, in.DriveCurrentLimit})
          : 0;
  double force = (1 - in.CurrentReserve) * current * in.ForceConstant - in.FrictionForce;
  // Written as a negation so that a NaN from the inputs also becomes 0.
  if (!(force > 0)) force = 0;
  // Load and external force are signed and can cancel each other; what remains costs force in
  // either direction, hence the absolute value below.
  const double holding = std::sin(in.Orientation) * kGravity * in.MovingMass -
                         in.ExternalDirection * in.ExternalForce;
  const double dynamics = in.Dynamics / 100;
  if (in.MovingMass > 0 && force - std::fabs(holding) > 0) {
    limits.MaxAcceleration = (force - std::fabs(holding)) * dynamics * dynamics / in.MovingMass;
  }
  // A move that speeds up over half the stroke and brakes over the other half peaks at the root of
  // stroke times acceleration: 0.1 m at 40 m/s² gives 2 m/s. The supply voltage may set a lower
  // bound.
  limits.MaxVelocity =
      std::min(std::sqrt(std::fabs(in.MaxPosition - in.MinPosition) * limits.MaxAcceleration),
               in.SupplyVoltage / kReferenceSupply * in.VelocityAt72V) *
      dynamics;
  limits.MaxForce = current * in.ForceConstant;
  return limits;
}

void TZebMotionData::Calculate() {
  // Reset first, so a missing parameter leaves no limits from an earlier calculation.
  limits_ = {};
  if (!parameters_) return;
  bool complete = true;
  auto si = [&](int32_t upid) {
    const TParameter* parameter = parameters_->GetParameter(upid);
    if (!parameter) {
      complete = false;
      return 0.0;
    }
    return parameter->GetSIValue();
  };
  const TParameter* direction = parameters_->GetParameter(6238);
  // The values are matched to the fields by position, so this order must follow the struct. The
  // direction is filled in below from its raw value.
  TZebMotionInputs in{si(4619), si(4511), si(4100), si(4510), si(4513), si(6240),
                      si(9474), si(6207), si(6237), 0,        si(6206), si(9473),
                      si(5002), si(9475), si(9280), si(9281)};
  // Tested after the list, because reading the values is what clears the flag.
  if (!direction || !complete) return;
  in.ExternalDirection = direction->GetRawValue() == 1 ? 1 : -1;
  limits_ = ComputeZebMotionLimits(in);
}

std::string TZebMotionData::Text(double value, int unit_number, int decimals) const {
  const TDeviceUnit* unit = parameters_ ? parameters_->GetUnit(unit_number) : nullptr;
  const TUnitSystem system = CurrentUnitSystem();
  std::string caption;
  if (unit) {
    const TUnitInfo si = unit->GetUnitInfo(usSI);
    const TUnitInfo shown = unit->GetUnitInfo(system);
    // Undoes the SI scale and offset, then applies the shown ones: with scales of 0.001 for SI and
    // 1 for the shown unit, 2 becomes 2000. Nothing is rounded to whole raw units.
    if (si.Scale != 0) value = (value - si.Offset) / si.Scale * shown.Scale + shown.Offset;
    caption = shown.Caption;
  }
  std::string text;
  // Negative decimals leave the number of digits to FloatToStr, as the force text does.
  if (decimals < 0) {
    text = FloatToStr(value);
  } else {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%0.*f", decimals, value);
    text = buffer;
  }
  return text + " " + caption;
}

std::string TZebMotionData::GetMaxForceText() const {
  return Text(limits_.MaxForce, kForceUnit, -1);
}

std::string TZebMotionData::GetMaxVelocityText(int decimals) const {
  return Text(limits_.MaxVelocity, kVelocityUnit, decimals);
}

std::string TZebMotionData::GetMaxAccelerationText(int decimals) const {
  return Text(limits_.MaxAcceleration, kAccelerationUnit, decimals);
}

}  // namespace tav
