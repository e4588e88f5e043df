// Linear motor geometry: zero position, strokes, force constants and the motor's name, from the
// slider and stator dimensions; and the actuator name the edition stores.
#include <algorithm>
#include <cmath>

#include "tools/motor_wizard/mot_wiz_manager.h"
#include "tools/motor_wizard/wiz_items.h"
#include "tools/motor_wizard/wiz_procedures.h"

namespace tav {

namespace {
// What the three geometry procedures share: the dimensions, the results and the motor's name.
struct TGeometry {
  explicit TGeometry(const TWizItems& items)
      : slider_length(items.Number("Slider_Length").Value),
        slider_active(items.Number("Slider_ActiveLength").Value),
        slider_end_piece(items.Number("Slider_EndPieceLength").Value),
        pole_pitch(items.Number("Slider_PolePitch").Value),
        stator_active(items.Number("Stator_ActiveLength").Value),
        stator_end_piece(items.Number("Stator_EndPieceLength").Value),
        sensor_length(items.Number("Stator_SensorLength").Value),
        factor_per_pole_pitch(items.Number("Motor_FactorPerPolePitch").Value),
        direction(items.Choice("Slider_Direction").Value),
        relative_edge_force(items.Number("RelativeEdgeForce")),
        zero_position(items.Par("Zero_Position")),
        shortened_stroke(items.Par("Shortened_Stroke")),
        maximal_stroke(items.Par("Maximal_Stroke")),
        force_constant(items.Par("Force_Constant")),
        edge_force_constant(items.Par("EdgeForce_Constant")),
        home_position(items.Par("HomeConf_SliderHomePosition")),
        motor_name(items.Text("Motor_Name")),
        pre_name(items.Text("Motor_PreName").Value),
        name_extensions(items.Text("Motor_Name_SD_Extension").Value +
                        items.Text("Motor_Name_Extension").Value) {}

  // The length over which slider and stator overlap actively.
  double EffectiveActiveLength() const {
    // A stator and sensor that fit within the slider's active length count in full; otherwise the
    // sensor takes its share of the slider. A slider of 110, a stator of 100 and a sensor of 20
    // leave 90.
    return stator_active + sensor_length <= slider_active ? stator_active
                                                          : slider_active - sensor_length;
  }
  // The zero position of a slider that moves in the negative direction.
  double ReverseZeroPosition() const {
    // An active length of 200, a slider end piece of 10, a stator end piece of 5, a sensor of 20
    // and a stator of 80 give 205 - 150 = 55. The formula for direction 0 in
    // CalculateMotorProperty agrees when the slider is its active part plus two end pieces, here
    // 220.
    return slider_active + slider_end_piece - stator_end_piece -
           (slider_active + sensor_length + stator_active) / 2;
  }
  // The stroke over which the stator stays within the slider's active length.
  double ActiveStroke() const { return std::abs(slider_active - sensor_length - stator_active); }
  double ForceConstant(double active_length) const {
    // A pole pitch of zero or less gives 0 instead of a division by zero. An active length of 90
    // at a pitch of 30 and a factor of 10 gives 30.
    return pole_pitch > 0 ? active_length / pole_pitch * factor_per_pole_pitch : 0.0;
  }
  // The force constant at the stroke's ends, where slider and stator overlap less.
  double EdgeForceConstant(double active_length) const {
    // The length is a divisor below, and EffectiveActiveLength can return zero or less when the
    // sensor is at least as long as the slider's active part.
    if (active_length <= 0) return 0.0;
    // The strokes and the force constant are read from the items, so all three must be set before
    // the call. Strokes of 120 and 80 with an active length of 100 give 1 - 40 / 200, that is 0.8
    // of the force constant.
    const double stroke_difference = maximal_stroke.Value - shortened_stroke.Value;
    return (1 - stroke_difference / (2 * active_length)) * force_constant.Value;
  }
  void SetRelativeEdgeForce() {
    // Needs both force constants in place; one that is not positive gives a ratio of 0, not a
    // division by zero.
    relative_edge_force.Value =
        force_constant.Value > 0 ? edge_force_constant.Value / force_constant.Value : 0.0;
  }
  // The two strokes in millimetres, as the motor's name gives them.
  void SetMotorName(const TWizItems& items) {
    const int32_t unit = shortened_stroke.UnitUUID;
    // Takes the strokes' DefValue, not their Value, so it follows the SetWithDefault calls. Both
    // strokes are written in the shortened stroke's unit.
    motor_name.Value = pre_name + items.MetricText(shortened_stroke.DefValue, unit) + "x" +
                       items.MetricText(maximal_stroke.DefValue, unit) + name_extensions;
  }

  double slider_length;
  double slider_active;
  double slider_end_piece;
  double pole_pitch;
  double stator_active;
  double stator_end_piece;
  double sensor_length;
  double factor_per_pole_pitch;
  int32_t direction;
  TWizValDouble& relative_edge_force;
  TWizParDouble& zero_position;
  TWizParDouble& shortened_stroke;
  TWizParDouble& maximal_stroke;
  TWizParDouble& force_constant;
  TWizParDouble& edge_force_constant;
  TWizParDouble& home_position;
  TWizValString& motor_name;
  std::string pre_name;
  std::string name_extensions;
};

// The home position may lie anywhere within the maximal stroke around the zero position.
void LimitHomePosition(TWizParDouble& home_position, double zero, double maximal_stroke) {
  // A zero of 55 and a stroke of 120 allow -5 to 115. Rounding keeps floating-point residue out of
  // the limits, against which TStrokeRange tests the home position.
  home_position.MinValue = RoundToTenDecimals(zero - maximal_stroke / 2);
  home_position.MaxValue = RoundToTenDecimals(zero + maximal_stroke / 2);
}

// The actuator name the edition stores, when the definition and the drive have one.
TWizParString* ActuatorName(const TWizItems& items) {
  TWizParString* name = items.OptionalTextPar("ZebActuatorName");
  // Null stands both for a missing item and for one that is not InTree; callers then skip the
  // write.
  return name && name->InTree ? name : nullptr;
}
}  // namespace

// The order matters: the edge force constant reads the strokes and the force constant from their
// items, and the ratio and the name read what was set before them.
void CalculateMotorProperty(TMotWizManager& manager) {
  const TWizItems items(manager, "CalculateMotorProperty");
  TGeometry motor(items);
  const double sensor_position = items.NumberOrZero("Stator_SensorPosition");

  const double active_length = motor.EffectiveActiveLength();
  // Directions other than 0 and 1 keep the zero position the item already has.
  double zero = motor.zero_position.Value;
  if (motor.direction == 0) {
    zero = motor.slider_length - motor.slider_end_piece - motor.stator_end_piece -
           (motor.slider_active + motor.sensor_length + motor.stator_active) / 2;
  } else if (motor.direction == 1) {
    zero = motor.ReverseZeroPosition();
  }
  items.SetWithDefault(motor.zero_position, zero);
  items.SetWithDefault(motor.shortened_stroke, motor.ActiveStroke());
  // An active length of 200, a pole pitch of 30 and a sensor position of 5 give 200 - 90 - 10 =
  // 100.
  items.SetWithDefault(motor.maximal_stroke,
                       motor.slider_active - 3 * motor.pole_pitch - 2 * sensor_position);
  items.SetWithDefault(motor.force_constant, motor.ForceConstant(active_length));
  items.SetWithDefault(motor.edge_force_constant, motor.EdgeForceConstant(active_length));
  motor.SetRelativeEdgeForce();
  LimitHomePosition(motor.home_position, zero, motor.maximal_stroke.Value);
  motor.SetMotorName(items);
}

void CalculateMotorPropertySSC(TMotWizManager& manager) {
  const TWizItems items(manager, "CalculateMotorPropertySSC");
  TGeometry motor(items);
  const double stator_length = items.Number("Stator_Length").Value;
  const double weld_length = items.Number("Slider_EndPieceWeldLength").Value;

  const double active_length = motor.EffectiveActiveLength();
  // Direction 1 alone gets a computed zero position; otherwise the present value is written back.
  items.SetWithDefault(motor.zero_position, motor.direction == 1 ? motor.ReverseZeroPosition()
                                                                 : motor.zero_position.Value);
  // The stroke ends where either the active lengths or the slider's room beside the stator do.
  const double room = std::abs(motor.slider_length - stator_length - 2 * weld_length);
  // Cuts to hundredths, so 98.766 becomes 98.76 and the stroke is not rounded up beyond the room.
  const double stroke = std::trunc(std::min(motor.ActiveStroke(), room) * 100) / 100;
  items.SetWithDefault(motor.shortened_stroke, stroke);
  // One stroke serves as both, so the stroke difference in EdgeForceConstant is zero and the edges
  // keep the full force constant.
  items.SetWithDefault(motor.maximal_stroke, stroke);
  items.SetWithDefault(motor.force_constant, motor.ForceConstant(active_length));
  items.SetWithDefault(motor.edge_force_constant, motor.EdgeForceConstant(active_length));
  motor.SetRelativeEdgeForce();
  // These limits follow from the weld lengths, not from the zero position. A slider of 220, a
  // stator of 100 and welds of 5 allow 5 to 115.
  motor.home_position.MinValue = weld_length;
  motor.home_position.MaxValue = motor.slider_length - stator_length - weld_length;
  motor.SetMotorName(items);
}

void CalculateMotorProperty_FH(TMotWizManager& manager) {
  const TWizItems items(manager, "CalculateMotorProperty_FH");
  const double slider_length = items.Number("Slider_Length").Value;
  const double stator_length = items.Number("Stator_Length").Value;
  const std::string slider_name = items.Text("Slider_Name").Value;
  const std::string pre_name = items.Text("Motor_PreName").Value;
  TWizValString& motor_name = items.Text("Motor_Name");
  TWizParDouble& zero_position = items.Par("Zero_Position");
  const double maximal_stroke = items.Par("Maximal_Stroke").Value;
  TWizParDouble& home_position = items.Par("HomeConf_SliderHomePosition");

  // Centres the stator on the slider: lengths of 220 and 100 give 60. The maximal stroke is an
  // input here, not a result.
  const double zero = (slider_length - stator_length) / 2;
  items.SetWithDefault(zero_position, zero);
  LimitHomePosition(home_position, zero, maximal_stroke);
  motor_name.Value = pre_name + slider_name;
}

void BuildActuatorName(TMotWizManager& manager) {
  const TWizItems items(manager, "BuildActuatorName");
  const TWizValString& motor_name = items.Text("Motor_Name");
  if (TWizParString* actuator_name = ActuatorName(items)) {
    // Copies the motor's name as it stands, so that name must be built first.
    items.Set(*actuator_name, motor_name.ShownText());
  }
}

void BuildModuleActuatorName(TMotWizManager& manager) {
  const TWizItems items(manager, "BuildModuleActuatorName");
  const std::string base_name = items.Text("Module_Base_Name").Value;
  const std::string module_extension = items.Text("Module_Name_Extension").Value;
  const std::string motor_extension = items.Text("Motor_Name_Extension").Value;
  TWizValString& module_name = items.Text("Module_Name");
  TWizParString* actuator_name = ActuatorName(items);

  // Written even when there is no actuator name; the line below reads its text from this item, so
  // the order must stay.
  module_name.Value = base_name + "/" + module_extension + motor_extension;
  if (actuator_name) items.Set(*actuator_name, module_name.ShownText());
}

}  // namespace tav
