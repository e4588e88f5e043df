// Cables, feed-forward, current limits, the external sensor and the supply levels, worked out by
// hand; the controller's maximum current is the drive's 10 A unless a test sets it.
#include <gtest/gtest.h>

#include <numbers>

#include "tests/tools/motor_wizard/mot_wiz_procedure_fixture.h"

namespace tav::test {
namespace {

using DriveProcedures = MotWizProcedureFixture;

// Checks the resistance of up to two cables and its sum with the coil's. A cable of type 0 adds
// nothing, which leaves the coil's 1.5 as the total. With both cables, out and back give 0.04 +
// 0.12 = 0.16 and a total of 1.66. The _FH procedure expects half of that, 0.02 + 0.06 = 0.08, and
// so 1.58.
TEST_F(DriveProcedures, CableResistance) {
  Load();
  // The type picks the resistivity: type 1 takes the _Gen field, type 2 the plain one. The fields
  // not picked hold 0.5, so a wrong choice shows at once: cable 1 alone would give 2 x 2 x 0.5 =
  // 2.0 instead of 0.04.
  const std::vector<WizField> two_cables = {{"Cable1_Type", 1.0},
                                            {"Cable1_Length", 2.0},
                                            {"Cable1_Resistivity_Gen", 0.01},
                                            {"Cable1_Resistivity", 0.5},
                                            {"Cable2_Type", 2.0},
                                            {"Cable2_Length", 3.0},
                                            {"Cable2_Resistivity", 0.02},
                                            {"Cable2_Resistivity_Gen", 0.5},
                                            {"Coil_Resistance", 1.5}};
  Check(std::vector<WizRow>{
      {{{"Cable1_Type", 0.0}, {"Cable2_Type", 0.0}, {"Coil_Resistance", 1.5}},
       "CalculateCableResistance",
       {{"Ext_Cable_Resistance", 0.0},
        {"Ext_Cable_Resistance.Def", 0.0},
        {"Total_Resistance", 1.5}}},
      // Out and back: 2 x 2 m x 0.01 + 2 x 3 m x 0.02.
      {two_cables,
       "CalculateCableResistance",
       {{"Ext_Cable_Resistance", 0.16},
        {"Ext_Cable_Resistance.Def", 0.16},
        {"Ext_Cable_Resistance.Actual", 0.16},
        {"Total_Resistance", 1.66}}},
      {two_cables,
       "CalculateCableResistance_FH",
       {{"Ext_Cable_Resistance", 0.08}, {"Total_Resistance", 1.58}}},
      {two_cables,
       "Calculate3PhCableResistance",
       {{"Ext_Cable_Resistance", 0.02}, {"Total_Resistance", 1.52}}},
      {two_cables, "CalculateCableResistance", {{"Ext_Cable_Resistance", 0.16}}, true},
  });
}

// 1.2 kg of slider and 0.8 kg of load, vertical, pushed down by 5 N, 150 N/A.
std::vector<WizField> VerticalAxis() {
  // Orientation is in radians: pi / 2 puts the full weight on the axis, 0 none of it.
  // Force_Direction 0 makes the constant force count as negative, like the weight; 1 turns it
  // against the weight.
  return {{"Move_Part", 0.0},
          {"Slider_Mass", 1.2},
          {"GuideUnit_SliderMass", 0.0},
          {"Additional_Mass", 0.8},
          {"Orientation", std::numbers::pi / 2},
          {"Force_Direction", 0.0},
          {"Constant_Force", 5.0},
          {"Force_Constant", 150.0},
          {"Dry_Friction", 3.0},
          {"Viscous_Friction", 15.0},
          {"Maximal_Current", 5.0},
          {"Stator_Mass", 3.0},
          {"GuideUnit_StatorMass", 0.5},
          {"Flange_Mass", 0.25}};
}

// The moved mass is 1.2 + 0.8 = 2.0 kg, whose weight is 2.0 x 9.8064 = 19.6128 N. With the 5 N
// this gives -24.6128 N, and the current that holds it has the opposite sign: 24.6128 / 150, about
// 0.164 A. Friction, damping and acceleration are divided by the force constant too: 3 / 150 =
// 0.02, 15 / 150 = 0.1 and 2 / 150.
TEST_F(DriveProcedures, FeedForwardOfAVerticalAxis) {
  Load();
  const std::string constant_force = Message("Meaning_of_FF_Constant_Force");
  // Rows build on the values that earlier rows left, so their order matters. Move_Part alone then
  // changes the motor's moved mass: 1 takes stator and guide unit, 3.0 + 0.5 = 3.5; 2 takes stator
  // and flange, 3.0 + 0.25 = 3.25; 3 takes nothing, leaving the 0.8 kg load. A force constant of 0
  // must give zeros instead of a division by zero, and the last row sets the whole axis again
  // because of it.
  Check(std::vector<WizRow>{
      {VerticalAxis(),
       "CalculateFFValues",
       {{"TotalMoved_Motor_Mass", 1.2},
        {"TotalMoved_Mass", 2.0},
        {"GravitaionForce", -19.6128},
        {"SignedExtConstForce", -5.0},
        {"SumOfConstForces", -24.6128},
        {"FF_ConstForce_SetA", 24.6128 / 150},
        {"FF_ConstForce_SetA.Actual", 24.6128 / 150},
        {"FF_ConstForce_SetA.Def", 0.0},
        {"FF_ConstForce_SetA.Error", false},
        {"FF_ConstForce_SetA.Message", constant_force},
        {"FF_Friction_SetA", 0.02},
        {"FF_Friction_SetA.Message", Message("Meaning_of_FF_Friction")},
        {"FF_Damping_SetA", 0.1},
        {"FF_Damping_SetA.Message", Message("Meaning_of_FF_Damping")},
        {"FF_Acceleration_SetA", 2.0 / 150},
        {"FF_Acceleration_SetA.Message", Message("Meaning_of_FF_Acceleration")},
        {"Total_Load_Mass", 2.0}}},
      {{{"Move_Part", 1.0}},
       "CalculateFFValues_FH",
       {{"TotalMoved_Motor_Mass", 3.5}, {"TotalMoved_Mass", 4.3}}},
      {{{"Move_Part", 2.0}}, "CalculateFFValues", {{"TotalMoved_Motor_Mass", 3.25}}},
      {{{"Move_Part", 3.0}},
       "CalculateFFValues",
       {{"TotalMoved_Motor_Mass", 0.0}, {"TotalMoved_Mass", 0.8}}},
      // Horizontal without a force: no constant current.
      {{{"Move_Part", 0.0}, {"Orientation", 0.0}, {"Constant_Force", 0.0}},
       "CalculateFFValues",
       {{"FF_ConstForce_SetA", 0.0},
        {"FF_ConstForce_SetA.Message", constant_force},
        {"FF_ConstForce_SetA.Error", false}}},
      {{{"Force_Constant", 0.0}, {"Orientation", std::numbers::pi / 2}},
       "CalculateFFValues",
       {{"FF_ConstForce_SetA", 0.0},
        {"FF_Friction_SetA", 0.0},
        {"FF_Damping_SetA", 0.0},
        {"FF_Acceleration_SetA", 0.0}}},
      {VerticalAxis(), "CalculateFFValues", {{"FF_ConstForce_SetA", 24.6128 / 150}}, true},
  });
}

// The limits apply to the magnitude, as the currents here are negative: (19.6128 - 2000) / 150 is
// about -13.2 A. That exceeds both limits, and the controller's message wins. The value itself is
// kept and not cut to the limit. With 500 N the current is about -3.2 A, so the error is cleared
// and the usual message returns.
TEST_F(DriveProcedures, AConstantCurrentAboveALimitIsAnError) {
  Load();
  // A lifting force of 2000 N needs 13.2 A, above the controller's 10 A; one of 1000 N 6.536 A,
  // above the motor's 5 A.
  Check(std::vector<WizRow>{
      {With(VerticalAxis(), {{"Force_Direction", 1.0}, {"Constant_Force", 2000.0}}),
       "CalculateFFValues",
       {{"FF_ConstForce_SetA", (19.6128 - 2000) / 150},
        {"FF_ConstForce_SetA.Error", true},
        {"FF_ConstForce_SetA.Message", Message("ConstantCurrent_over_ControllerMax")}}},
      {{{"Constant_Force", 1000.0}},
       "CalculateFFValues",
       {{"FF_ConstForce_SetA", (19.6128 - 1000) / 150},
        {"FF_ConstForce_SetA.Error", true},
        {"FF_ConstForce_SetA.Message", Message("ConstantCurrent_over_MotorMax")}}},
      {{{"Constant_Force", 500.0}},
       "CalculateFFValues",
       {{"FF_ConstForce_SetA.Error", false},
        {"FF_ConstForce_SetA.Message", Message("Meaning_of_FF_Constant_Force")}}},
  });
}

// Maximal_Current is both input and output: 12 A comes back as the 8 A the parameter allows, and
// the integrator and current limits follow it. Values below the limits, 6 A and 7 A, pass
// unchanged.
TEST_F(DriveProcedures, CurrentLimits) {
  Load();
  Check(std::vector<WizRow>{
      // The motor's 12 A exceed the parameter's 8 A; the controller's 10 A are more.
      {{{"Maximal_Current", 12.0}},
       "CalculateControlParameters",
       {{"Maximal_Current", 8.0},
        {"Maximal_Current.Actual", 8.0},
        {"IntegratorLimit_SetA", 8.0},
        {"IntegratorLimit_SetA.Actual", 8.0},
        {"MaxCurrent_SetA", 8.0},
        {"MaxCurrent_SetA.Actual", 8.0}}},
      {{{"Maximal_Current", 6.0}},
       "CalculateControlParameters_FH",
       {{"Maximal_Current", 6.0}, {"IntegratorLimit_SetA", 6.0}, {"MaxCurrent_SetA", 6.0}}},
      {{{"Maximal_Current", 7.0}},
       "CalculateControlParameters",
       {{"IntegratorLimit_SetA", 7.0}, {"MaxCurrent_SetA", 7.0}},
       true},
  });
  // Lowers the controller's maximum to 4 A, so it is now the smallest limit: the motor's 6 A give
  // 4 A.
  SetDriveValue(4100, "4");
  Check(WizRow{{{"Maximal_Current", 6.0}},
               "CalculateControlParameters",
               {{"IntegratorLimit_SetA", 4.0}, {"MaxCurrent_SetA", 4.0}}});
}

// Types 2 and 5 set the dead band to 0 and bring their own resolution. Type 0 restores the dead
// band and leaves the resolution alone, which the otherwise unlikely 0.5 shows. In the last row
// the dead band stays at 0.00001, although type 2 set it to 0 in the first.
TEST_F(DriveProcedures, TheSensorTypeSetsDeadBandAndResolution) {
  Load();
  Check(std::vector<WizRow>{
      {{{"ExtSensor_Type", 2.0}},
       "ChangeExtSensorType",
       {{"NoiseDeadBandSetA", 0.0},
        {"NoiseDeadBandSetA.Actual", 0.0},
        {"ExtSensor_Resolution", 0.00025},
        {"ExtSensor_Resolution.Actual", 0.00025}}},
      {{{"ExtSensor_Type", 5.0}},
       "ChangeExtSensorType",
       {{"NoiseDeadBandSetA", 0.0}, {"ExtSensor_Resolution", 0.000001}}},
      // No external sensor: the drive's dead band of 10 micrometres.
      {{{"ExtSensor_Type", 0.0}, {"ExtSensor_Resolution", 0.5}},
       "ChangeExtSensorType",
       {{"NoiseDeadBandSetA", 0.00001},
        {"NoiseDeadBandSetA.Actual", 0.00001},
        {"ExtSensor_Resolution", 0.5}}},
      {{{"ExtSensor_Type", 2.0}}, "ChangeExtSensorType", {{"NoiseDeadBandSetA", 0.00001}}, true},
  });
  // With the parameter out of the tree the procedure must not touch it, so it keeps the 0.00001
  // left by the rows above, where type 2 would set 0.
  Par("NoiseDeadBandSetA").InTree = false;
  Check(WizRow{{{"ExtSensor_Type", 2.0}}, "ChangeExtSensorType", {{"NoiseDeadBandSetA", 0.00001}}});
}

// Each level is its default times nominal voltage / 24. For 48 V the factor is 2: 17 becomes 34
// and 30 becomes 60. For 36 V it is 1.5: 17 gives 25.5, rounded to 26, and 15 gives 22.5, rounded
// to 22. The turn-on and turn-off voltages lie 2 V and 4 V below the upper error level, as 43 and
// 41 do below 45.
TEST_F(DriveProcedures, SupplyLevelsFollowTheNominalVoltage) {
  // The results are held within the parameters' own limits. At 24 V the upper warning of 28 is cut
  // to its Max of 27; at 12 V the lower error level, 15 x 0.5 = 7.5, is raised to its Min of 10. A
  // default nominal voltage of 0 allows no ratio, so the default levels stay, even at 48 V.
  Load();
  // The drive's defaults: 24 V nominal, warnings at 17 V and 28 V, errors at 15 V and 30 V.
  Check(std::vector<WizRow>{
      {{{"CurrCtrl_Nominal_Voltage", 24.0}, {"PSU_WarnLevel_High.Max", 27.0}},
       "SetPSULevels",
       {{"PSU_WarnLevel_Low", 17.0},
        {"PSU_WarnLevel_High", 27.0},
        {"PSU_ErrorLevel_Low", 15.0},
        {"PSU_ErrorLevel_High", 30.0},
        {"PSU_ErrorLevel_High.Actual", 30.0},
        {"RRTurnOnVoltage", 28.0},
        {"RRTurnOffVoltage", 26.0}}},
      {{{"CurrCtrl_Nominal_Voltage", 48.0}, {"PSU_WarnLevel_High.Max", 100.0}},
       "SetPSULevels",
       {{"PSU_WarnLevel_Low", 34.0},
        {"PSU_WarnLevel_High", 56.0},
        {"PSU_ErrorLevel_Low", 30.0},
        {"PSU_ErrorLevel_High", 60.0},
        {"RRTurnOnVoltage", 58.0},
        {"RRTurnOffVoltage", 56.0}}},
      // 25.5 V and 22.5 V round to the even neighbour.
      {{{"CurrCtrl_Nominal_Voltage", 36.0}},
       "SetPSULevels",
       {{"PSU_WarnLevel_Low", 26.0},
        {"PSU_WarnLevel_High", 42.0},
        {"PSU_ErrorLevel_Low", 22.0},
        {"PSU_ErrorLevel_High", 45.0},
        {"RRTurnOnVoltage", 43.0},
        {"RRTurnOffVoltage", 41.0}}},
      {{{"CurrCtrl_Nominal_Voltage", 12.0}, {"PSU_ErrorLevel_Low.Min", 10.0}},
       "SetPSULevels",
       {{"PSU_WarnLevel_Low", 8.0}, {"PSU_ErrorLevel_Low", 10.0}}},
      {{{"CurrCtrl_Nominal_Voltage", 48.0}, {"CurrCtrl_Nominal_Voltage.Def", 0.0}},
       "SetPSULevels",
       {{"PSU_WarnLevel_Low", 17.0}, {"PSU_ErrorLevel_High", 30.0}}},
  });
}

// The rows above compare messages with these texts, which must not be empty.
TEST_F(DriveProcedures, EveryMessageHasAText) {
  // Were a text empty, a procedure that left its message blank would still match the expected
  // value.
  for (const char* key :
       {"Range_Error", "InitPosError", "InitPosErrorMechStopNeg", "InitPosErrorMechStopPos",
        "ConstantCurrent_over_ControllerMax", "ConstantCurrent_over_MotorMax",
        "Meaning_of_FF_Constant_Force", "Meaning_of_FF_Friction", "Meaning_of_FF_Damping",
        "Meaning_of_FF_Acceleration", "BackEMFTooHigh"}) {
    // Not fatal, so the remaining keys are checked as well; the key is printed to tell which one
    // failed.
    EXPECT_NE(Message(key), "") << key;
  }
}

}  // namespace
}  // namespace tav::test
