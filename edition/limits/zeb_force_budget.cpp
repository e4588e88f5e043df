/*
 * Works out what force a linear motor has left to accelerate a mass: the voltage sets the usable
 * current, the current a force, and friction and the static load come off that.
 */
#include "edition/limits/zeb_force_budget.h"

#include <algorithm>
#include <cmath>

namespace tav {

double TZebForceBudget::CurrentLimit(double voltage) const {
  // A phase resistance of 0 leaves the two current limits to decide.
  const double by_voltage = drive_.PhaseRes > 0 ? voltage / drive_.PhaseRes : HUGE_VAL;
  return std::min({by_voltage, drive_.CurrentLimit, drive_.MaxCurrent});
}

double TZebForceBudget::AvailableForce(double voltage) const {
  return std::max(0.0, drive_.ForceFactor * MotorForce(voltage) - drive_.Friction);
}

double TZebForceBudget::StaticForce(double mass) const {
  return std::sin(settings_.Orientation) * mass * kGravity - settings_.ExtForce;
}

double TZebForceBudget::ForceReserve(double voltage, double mass) const {
  // The static load counts by its size, so a load that pulls along the axis lowers the reserve as
  // much as one that pushes against it.
  return AvailableForce(voltage) - std::fabs(StaticForce(mass));
}

double TZebForceBudget::Acceleration(double voltage, double mass) const {
  return mass > 0 ? ForceReserve(voltage, mass) / mass : 0;
}

}  // namespace tav
