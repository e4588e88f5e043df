// The drive's side of a motor: extension cable resistance, the feed-forward values of parameter
// set A, the current limits, the external sensor's dead band and resolution, and the supply
// voltage levels.
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/motor_wizard/mot_wiz_manager.h"
#include "tools/motor_wizard/wiz_items.h"
#include "tools/motor_wizard/wiz_procedures.h"

namespace tav {

namespace {
// The standard gravity as the drives' feed-forward tables take it.
constexpr double kGravity = 9.8064;

// One extension cable: its kind, length and the resistivity of its conductors.
struct TCable {
  // Builds item names from the prefix, such as "Cable1_Type" and "Cable1_Length". All four items
  // are required even when the type selects no cable, so a lacking one raises here, before the
  // caller writes anything.
  TCable(const TWizItems& items, const std::string& prefix)
      : type(items.Choice(prefix + "_Type").Value),
        length(items.Par(prefix + "_Length").Value),
        resistivity(items.Number(prefix + "_Resistivity").Value),
        generic_resistivity(items.Number(prefix + "_Resistivity_Gen").Value) {}

  // Of one conductor; type 0 is no cable, type 1 a generic one.
  double ConductorResistance() const {
    // Length 5 with a generic resistivity of 0.1 gives 0.5 for type 1. Any type other than 0 and 1
    // uses the cable's own resistivity.
    if (type == 0) return 0.0;
    return length * (type == 1 ? generic_resistivity : resistivity);
  }

  int32_t type;
  double length;
  // Resistance per unit of length, since it is multiplied by the length alone.
  double resistivity;
  double generic_resistivity;
};

void SetCableResistance(TMotWizManager& manager, const char* procedure, double conductors) {
  const TWizItems items(manager, procedure);
  const TCable first(items, "Cable1");
  const TCable second(items, "Cable2");
  TWizParDouble& resistance = items.Par("Ext_Cable_Resistance");
  const double coil_resistance = items.Par("Coil_Resistance").Value;
  TWizValDouble& total = items.Number("Total_Resistance");

  items.SetWithDefault(resistance,
                       conductors * (first.ConductorResistance() + second.ConductorResistance()));
  total.Value = resistance.Value + coil_resistance;
}

// The feed-forward value of a per-newton quantity; none without a force constant.
double PerForceConstant(double value, double force_constant) {
  // Also keeps a zero constant from producing an infinite current.
  return force_constant > 0 ? value / force_constant : 0.0;
}
}  // namespace

// Current flows out and back through each cable, hence 2; the _FH variant counts one conductor.
void CalculateCableResistance(TMotWizManager& manager) {
  SetCableResistance(manager, "CalculateCableResistance", 2);
}

void CalculateCableResistance_FH(TMotWizManager& manager) {
  SetCableResistance(manager, "CalculateCableResistance_FH", 1);
}

// Takes one cable, always with its generic resistivity, and does not consult a cable type. Length
// 5 at 0.1 with a coil of 10 gives 0.5 for the cable and 10.5 in total.
void Calculate3PhCableResistance(TMotWizManager& manager) {
  const TWizItems items(manager, "Calculate3PhCableResistance");
  const double length = items.Par("Cable1_Length").Value;
  const double resistivity = items.Number("Cable1_Resistivity_Gen").Value;
  TWizParDouble& resistance = items.Par("Ext_Cable_Resistance");
  const double coil_resistance = items.Par("Coil_Resistance").Value;
  TWizValDouble& total = items.Number("Total_Resistance");

  items.SetWithDefault(resistance, length * resistivity);
  total.Value = resistance.Value + coil_resistance;
}

// Works from masses to forces to currents: the moved mass gives the weight along the axis, the
// external constant force is set against it, and dividing by the force constant turns each
// quantity into a feed-forward value. All required items and the controller limit are fetched
// before the first assignment.
void CalculateFFValues(TMotWizManager& manager) {
  const TWizItems items(manager, "CalculateFFValues");
  const int32_t moved_part = items.Choice("Move_Part").Value;
  const double slider_mass = items.Number("Slider_Mass").Value;
  const double stator_mass = items.Number("Stator_Mass").Value;
  const double additional_mass = items.Par("Additional_Mass").Value;
  // Direction 0 makes the external force negative; any other choice leaves it positive.
  const double sign = items.Choice("Force_Direction").Value == 0 ? -1.0 : 1.0;
  const double orientation = items.Par("Orientation").Value;
  const double constant_force = items.Par("Constant_Force").Value;
  const double force_constant = items.Par("Force_Constant").Value;
  const double dry_friction = items.Par("Dry_Friction").Value;
  const double viscous_friction = items.Par("Viscous_Friction").Value;
  const double motor_max_current = items.Par("Maximal_Current").Value;
  const double controller_max_current = items.ControllerMaxCurrent();
  TWizValDouble& motor_mass_value = items.Number("TotalMoved_Motor_Mass");
  TWizValDouble& moved_mass_value = items.Number("TotalMoved_Mass");
  TWizValDouble& gravitation = items.Number("GravitaionForce");
  TWizValDouble& signed_force = items.Number("SignedExtConstForce");
  TWizValDouble& sum_of_forces = items.Number("SumOfConstForces");
  TWizParDouble& constant_current = items.Par("FF_ConstForce_SetA");
  TWizParDouble& friction = items.Par("FF_Friction_SetA");
  TWizParDouble& damping = items.Par("FF_Damping_SetA");
  TWizParDouble& acceleration = items.Par("FF_Acceleration_SetA");
  TWizParDouble* load_mass = items.OptionalPar("Total_Load_Mass");

  // Guide unit and flange masses count as 0 when the definition has none. A moved part other than
  // 0, 1 or 2 contributes no motor mass, so only the additional mass remains.
  double motor_mass = 0.0;
  if (moved_part == 0) {
    motor_mass = slider_mass + items.NumberOrZero("GuideUnit_SliderMass");
  } else if (moved_part == 1) {
    motor_mass = stator_mass + items.NumberOrZero("GuideUnit_StatorMass");
  } else if (moved_part == 2) {
    motor_mass = stator_mass + items.NumberOrZero("Flange_Mass");
  }
  const double moved_mass = motor_mass + additional_mass;
  // The orientation is an angle in radians, as std::sin expects. A moved mass of 2 at a right
  // angle gives 2 * 9.8064 = 19.6128; at angle 0 the weight has no share.
  const double weight_along_axis = std::sin(orientation) * kGravity * moved_mass;
  motor_mass_value.Value = motor_mass;
  moved_mass_value.Value = moved_mass;
  gravitation.Value = std::sin(orientation) * (-moved_mass * kGravity);
  signed_force.Value = sign * constant_force;
  // Equals gravitation plus signed force. The current below has the opposite sign because it must
  // balance this sum: weight 19.6128 against an external force of +5 gives a sum of -14.6128 and,
  // with a force constant of 20, a current of +0.73064.
  sum_of_forces.Value = -(weight_along_axis - sign * constant_force);

  const double current =
      PerForceConstant(weight_along_axis - sign * constant_force, force_constant);
  items.Set(constant_current, current);
  // The controller limit is tested first, so a current above both limits reports the controller.
  // With limits 8 and 5, a current of 9 names the controller, 6 names the motor, and exactly 5 is
  // accepted. The magnitude is compared because the current may be negative, and the value is
  // stored unclamped even when it is flagged.
  if (std::abs(current) > controller_max_current) {
    constant_current.Message = WizardText("ConstantCurrent_over_ControllerMax");
    constant_current.Error = true;
  } else if (std::abs(current) > motor_max_current) {
    constant_current.Message = WizardText("ConstantCurrent_over_MotorMax");
    constant_current.Error = true;
  } else {
    constant_current.Message = WizardText("Meaning_of_FF_Constant_Force");
    constant_current.Error = false;
  }
  items.Set(friction, PerForceConstant(dry_friction, force_constant));
  friction.Message = WizardText("Meaning_of_FF_Friction");
  items.Set(damping, PerForceConstant(viscous_friction, force_constant));
  damping.Message = WizardText("Meaning_of_FF_Damping");
  // Force is mass times acceleration, so mass over force constant is the current needed per unit
  // of acceleration: 2 / 20 gives 0.1.
  items.Set(acceleration, PerForceConstant(moved_mass, force_constant));
  acceleration.Message = WizardText("Meaning_of_FF_Acceleration");
  // Load mass is optional twice over: the definition may lack the item, and it is written only
  // when marked as in the tree.
  if (load_mass && load_mass->InTree) items.Set(*load_mass, moved_mass);
}

void CalculateControlParameters(TMotWizManager& manager) {
  const TWizItems items(manager, "CalculateControlParameters");
  const double controller_max_current = items.ControllerMaxCurrent();
  TWizParDouble& motor_max_current = items.Par("Maximal_Current");
  TWizParDouble& integrator_limit = items.Par("IntegratorLimit_SetA");
  TWizParDouble& max_current = items.Par("MaxCurrent_SetA");

  // Must precede the minimum below, which relies on the capped value. An entry of 12 with a
  // maximum of 10 becomes 10; with a controller limit of 8 both set A limits become 8, while the
  // motor's own value stays 10.
  if (motor_max_current.Value > motor_max_current.MaxValue) {
    motor_max_current.Value = motor_max_current.MaxValue;
  }
  const double limit = std::min(controller_max_current, motor_max_current.Value);
  integrator_limit.Value = limit;
  max_current.Value = limit;
  // The motor's actual value is brought into line here too, as the cap above changed only Value.
  if (!items.KeepsActualValues()) {
    motor_max_current.ActualValue = motor_max_current.Value;
    integrator_limit.ActualValue = limit;
    max_current.ActualValue = limit;
  }
}

void ChangeExtSensorType(TMotWizManager& manager) {
  const TWizItems items(manager, "ChangeExtSensorType");
  TWizParDouble& dead_band = items.Par("NoiseDeadBandSetA");
  const int32_t sensor_type = items.Choice("ExtSensor_Type").Value;
  TWizParDouble& resolution = items.Par("ExtSensor_Resolution");
  // Both items and the sensor type are looked up before this exit, so a lacking one raises even
  // when nothing would change. A dead band outside the tree also leaves the resolution untouched.
  if (!dead_band.InTree || items.KeepsActualValues()) return;

  // Type 0 restores the dead band's default and leaves the resolution alone; every other type
  // clears the dead band and sets a resolution.
  if (sensor_type == 0) {
    dead_band.Value = dead_band.ActualValue = dead_band.DefValue;
    return;
  }
  dead_band.Value = dead_band.ActualValue = 0.0;
  resolution.Value = resolution.ActualValue = sensor_type == 2 ? 0.00025 : 0.000001;
}

void SetPSULevels(TMotWizManager& manager) {
  const TWizItems items(manager, "SetPSULevels");
  const TWizParDouble& nominal_voltage = items.Par("CurrCtrl_Nominal_Voltage");
  // The order matters: index 3 must remain the high error level, from which the resistor voltages
  // are derived.
  const std::array<TWizParDouble*, 4> levels = {
      &items.Par("PSU_WarnLevel_Low"), &items.Par("PSU_WarnLevel_High"),
      &items.Par("PSU_ErrorLevel_Low"), &items.Par("PSU_ErrorLevel_High")};
  TWizParDouble& error_level_high = *levels[3];
  TWizParDouble& turn_on_voltage = items.Par("RRTurnOnVoltage");
  TWizParDouble& turn_off_voltage = items.Par("RRTurnOffVoltage");

  // The levels follow the nominal voltage in proportion.
  const double factor =
      nominal_voltage.DefValue > 0 ? nominal_voltage.Value / nominal_voltage.DefValue : 1.0;
  // Scaling starts from DefValue, which Set does not change, so repeated runs do not compound. A
  // nominal voltage of 48 with default 72 turns a level default of 80 into 53.33, rounded to 53; a
  // minimum of 55 would then raise it to 55. Clamping comes after rounding, so the result never
  // leaves the range by rounding.
  for (TWizParDouble* level : levels) {
    double voltage = RoundToInteger(factor * level->DefValue);
    if (voltage < level->MinValue) {
      voltage = level->MinValue;
    } else if (voltage > level->MaxValue) {
      voltage = level->MaxValue;
    }
    items.Set(*level, voltage);
  }
  // The regeneration resistor switches on just below the error level and off just below that.
  items.Set(turn_on_voltage, error_level_high.Value - 2);
  // Relies on the loop and the turn-on voltage being done first: a high error level of 90 gives 88
  // for on and 86 for off.
  items.Set(turn_off_voltage, turn_on_voltage.Value - 2);
}

}  // namespace tav
