// A rotary motor of 2.4 ohm and 6 mH between phases, 4 pole pairs and 0.05 V/rpm, worked out by
// hand for both kinds of position feedback.
#include <gtest/gtest.h>

#include <numbers>

#include "tests/tools/motor_wizard/mot_wiz_procedure_fixture.h"

namespace tav::test {
namespace {

// An angle is mirrored as a full turn minus the angle, so 0 becomes this value and not 0 again.
constexpr double kTwoPi = 2 * std::numbers::pi;
// The force constant of 4.096 mm per revolution, and of 1.024 mm per electrical period.
constexpr double kTypeAForceConstant = 1035.8009490037318;
// Both constants work out as 0.05 V/rpm x 60 x sqrt(2), about 4.2426, divided by a length:
// 0.004096 m gives 1035.8 and 0.001024 m gives 4143.2. The factor of 4 between them is the number
// of pole pairs, so a change to RotaryMotor() has to be carried into both.
constexpr double kTypeBForceConstant = 4143.203796014927;
const std::string kNotZero = "Value must not be zero!";
const std::string kAborted = "Calculation aborted (division by zero)!";

// The maximum of 10000 lies above both expected force constants, so the limit check stays quiet
// unless a row lowers it.
std::vector<WizField> RotaryMotor() {
  return {{"PhasePhase_Resistance", 2.4},
          {"PhasePhase_Inductance", 0.006},
          {"NoOfPolePairs", 4.0},
          {"BEMFConstant", 0.05},
          {"Force_Constant.Max", 10000.0}};
}

// A sensor of 4096 counts of 1 micrometre per revolution.
std::vector<WizField> TypeA() {
  return With(RotaryMotor(), {{"ExtSensor_CountsPerRev", 4096.0}, {"ExtSensor_Resolution", 1e-6}});
}

// Expected when the period length counts as zero: the period gets its own message, and the two
// constants that would be divided by it become 0 with an error. Com_PeriodLength itself is left to
// the caller, since it need not be exactly 0: a period of 0.4 micrometres ends up here too.
std::vector<WizField> ZeroBranch() {
  return {{"Com_PeriodLength.Error", true},
          {"Com_PeriodLength.Message", kNotZero},
          {"Force_Constant", 0.0},
          {"Force_Constant.Error", true},
          {"Force_Constant.Message", kAborted},
          {"LinBEMFConstant", 0.0},
          {"LinBEMFConstant.Error", true},
          {"LinBEMFConstant.Message", kAborted}};
}

// The message of a force constant that reaches its maximum.
std::string TooHigh(const std::string& maximum) {
  return "The back-EMF constant makes the force constant reach its maximum of " + maximum + ".";
}

using RotaryProcedures = MotWizProcedureFixture;

TEST_F(RotaryProcedures, TypeAFromCountsAndResolution) {
  Load();
  // The rows run in order on the same loaded fields, so a row that names one field works with what
  // the rows before it left behind. In the first row 4096 x 1 micrometre is 4.096 mm of travel; 4
  // pole pairs make the period 1.024 mm, a quarter of that is the motor sensor's resolution and a
  // twelfth its Hall distance error. The search distance comes to 3 times the travel and the
  // search speed to a tenth of it. Phase-to-phase resistance and inductance are halved for one
  // coil.
  Check(std::vector<WizRow>{
      {TypeA(),
       "CalculateECMotorTypeAProperty",
       {{"Coil_Resistance", 1.2},
        {"Coil_Resistance.Actual", 1.2},
        {"Coil_Inductivity", 0.003},
        {"ExtSensor_Resolution2", 0.004096},
        {"PhaseSearch_MaxPos", 0.012288},
        {"PhaseSearch_MaxSpeed", 0.0004096},
        {"Com_PeriodLength", 0.001024},
        {"Com_PeriodLength.Error", false},
        {"Com_PeriodLength.Message", std::string()},
        {"LinBEMFConstant", kTypeAForceConstant},
        {"LinBEMFConstant.Error", false},
        {"Force_Constant", kTypeAForceConstant},
        {"Force_Constant.Actual", kTypeAForceConstant},
        {"Force_Constant.Error", false},
        {"Force_Constant.Message", std::string()},
        {"MotSen_Resolution", 0.000256},
        {"MotSen_Hall_Distance_Err", 8.533333333333332e-05}}},
      // No travel per revolution: the period check stops before the motor sensor.
      {{{"ExtSensor_CountsPerRev", 0.0}},
       "CalculateECMotorTypeAProperty",
       With(ZeroBranch(), {{"Com_PeriodLength", 0.0},
                           {"ExtSensor_Resolution2", 0.0},
                           {"MotSen_Resolution", 0.000256},
                           {"MotSen_Hall_Distance_Err", 8.533333333333332e-05}})},
      // 2.5 pole pairs round to 2.
      {With(TypeA(), {{"NoOfPolePairs", 2.5}}),
       "CalculateECMotorTypeAProperty",
       {{"Com_PeriodLength", 0.002048}, {"Com_PeriodLength.Error", false}}},
      // Fewer than half a pole pair leave no period to divide by.
      {With(TypeA(), {{"NoOfPolePairs", 0.4}}), "CalculateECMotorTypeAProperty",
       With(ZeroBranch(), {{"Com_PeriodLength", 0.0}, {"ExtSensor_Resolution2", 0.004096}})},
      {TypeA(),
       "CalculateECMotorTypeAProperty",
       {{"Force_Constant", kTypeAForceConstant}, {"Coil_Resistance", 1.2}},
       true},
  });
}

// The maximum itself is already too high: a limit equal to the constant reports an error, while
// 1035.80095, about a millionth above it, passes. The second row also shows that passing clears
// both messages left by the first.
TEST_F(RotaryProcedures, AForceConstantAtItsMaximumIsAnError) {
  Load();
  // The linear back-EMF constant has no unit: its limit shows rounded to a whole number.
  Check(std::vector<WizRow>{
      {With(TypeA(), {{"Force_Constant.Max", kTypeAForceConstant}}),
       "CalculateECMotorTypeAProperty",
       {{"Force_Constant.Error", true},
        {"LinBEMFConstant.Error", true},
        {"Force_Constant.Message", TooHigh("1035.801 N/A")},
        {"LinBEMFConstant.Message", TooHigh("1036")}}},
      {With(TypeA(), {{"Force_Constant.Max", 1035.80095}}),
       "CalculateECMotorTypeAProperty",
       {{"Force_Constant.Error", false},
        {"LinBEMFConstant.Error", false},
        {"Force_Constant.Message", std::string()},
        {"LinBEMFConstant.Message", std::string()}}},
  });
}

TEST_F(RotaryProcedures, TypeBFromThePeriodLength) {
  Load();
  // Here the period is the input and the travel per revolution follows from it: 0.001024 x 4 pole
  // pairs = 0.004096. The Hall error is the angle's share of the period, 45/360 x 0.001024 =
  // 0.000128. SetFBOnX3PeriodLength goes the other way and divides by the rounded pole pairs; with
  // 0.3 of them, rounded to 0, the typed travel is itself overwritten with 0.
  Check(std::vector<WizRow>{
      {With(RotaryMotor(),
            {{"Com_PeriodLength", 0.001024}, {"MotSen_Hall_Distance_Err_Angle", 45.0}}),
       "CalculateECMotorTypeBProperty",
       {{"Coil_Resistance", 1.2},
        {"Com_PeriodLength.Actual", 0.001024},
        {"FBOnX3PeriodLength", 0.004096},
        {"LinBEMFConstant", kTypeBForceConstant},
        {"Force_Constant", kTypeBForceConstant},
        {"MotSen_Resolution", 0.000256},
        {"MotSen_Hall_Distance_Err", 0.000128}}},
      // The drive commutates with the period length even while the actual values are kept.
      {{{"Com_PeriodLength", 0.002048}},
       "CalculateECMotorTypeBProperty",
       {{"Com_PeriodLength.Actual", 0.002048}, {"FBOnX3PeriodLength", 0.008192}},
       true,
       {"Com_PeriodLength"}},
      {{{"Com_PeriodLength", 0.0000004}},
       "CalculateECMotorTypeBProperty",
       With(ZeroBranch(), {{"FBOnX3PeriodLength", 0.0000016}})},
      {{{"FBOnX3PeriodLength", 0.004096}},
       "SetFBOnX3PeriodLength",
       {{"Com_PeriodLength", 0.001024},
        {"Maximal_Feedback_Difference", 0.001024},
        {"FBOnX3PeriodLength", 0.004096},
        {"Force_Constant", kTypeBForceConstant}}},
      {{{"FBOnX3PeriodLength", 0.004096}, {"NoOfPolePairs", 0.3}},
       "SetFBOnX3PeriodLength",
       With(ZeroBranch(), {{"Com_PeriodLength", 0.0},
                           {"Maximal_Feedback_Difference", 0.001024},
                           {"FBOnX3PeriodLength", 0.0}})},
  });
}

// A twelfth of the period corresponds to 30 degrees: 0.001024 / 12 = 0.0000853, where an angle of
// 45 degrees would give 0.000128.
TEST_F(RotaryProcedures, TypeBWithoutHallAngleTakesATwelfth) {
  Load("RotB");
  Check(WizRow{With(RotaryMotor(), {{"Com_PeriodLength", 0.001024}}),
               "CalculateECMotorTypeBProperty",
               {{"Force_Constant", kTypeBForceConstant},
                {"MotSen_Hall_Distance_Err", 8.533333333333332e-05}}});
}

TEST_F(RotaryProcedures, TheTravelPerRevolutionTypedBack) {
  Load();
  // The typed travel is divided by the counts, 0.008192 / 4096 = 2 micrometres, and the dependent
  // values follow: the period doubles and the force constant halves. With no counts the resolution
  // becomes 0, and the travel worked out from it replaces the typed value by 0.
  Check(std::vector<WizRow>{
      {With(TypeA(), {{"ExtSensor_Resolution2", 0.008192}}),
       "SetExtSensor_Resolution2",
       {{"ExtSensor_Resolution", 2e-6},
        {"ExtSensor_Resolution.Actual", 2e-6},
        {"Com_PeriodLength", 0.002048},
        {"Force_Constant", 517.9004745018659}}},
      {{{"ExtSensor_CountsPerRev", 0.0}, {"ExtSensor_Resolution2", 0.008192}},
       "SetExtSensor_Resolution2",
       With(ZeroBranch(), {{"ExtSensor_Resolution", 0.0}, {"ExtSensor_Resolution2", 0.0}})},
  });
}

TEST_F(RotaryProcedures, TheCountDirectionMirrorsThePhaseAngle) {
  Load();
  // The maximum decides whether the mirrored angle is taken: 2 pi fits below 7 but not below 6,
  // where the angle stays 0. The second row still runs with the 7 set by the first.
  Check(std::vector<WizRow>{
      {{{"Com_PhaseAngle", 0.0}, {"Com_PhaseAngle.Max", 7.0}},
       "ChangeECMotorCountDirection",
       {{"Com_PhaseAngle", kTwoPi}, {"Com_PhaseAngle.Actual", kTwoPi}}},
      {{{"Com_PhaseAngle", 1.0}},
       "ChangeECMotorCountDirection",
       {{"Com_PhaseAngle", 5.283185307179586}}},
      {{{"Com_PhaseAngle", 0.0}, {"Com_PhaseAngle.Max", 6.0}},
       "ChangeECMotorCountDirection",
       {{"Com_PhaseAngle", 0.0}, {"Com_PhaseAngle.Actual", 0.0}}},
      {{{"Com_PhaseAngle", 1.0}}, "ChangeECMotorCountDirection", {{"Com_PhaseAngle", 1.0}}, true},
  });
  manager_.NewActuator = true;
  // No field is set, so the angle is still the 1.0 of the last row. Mirrored it would be 5.28,
  // which is below the maximum of 6, so only NewActuator can be what keeps it unchanged.
  Check(WizRow{{}, "ChangeECMotorCountDirection", {{"Com_PhaseAngle", 1.0}}});
}

TEST_F(RotaryProcedures, ThePositionFeedbackPagesAreShownAgain) {
  Load();
  int type_a = 0;
  int type_b = 0;
  // The handlers refer to the local counters, so these pages must not be shown once the test body
  // has ended.
  manager_.GetPageByID(11).OnShow = [&type_a] { ++type_a; };
  manager_.GetPageByID(12).OnShow = [&type_b] { ++type_b; };
  Run("CalculateECMotorTypeAProperty");
  Run("SetExtSensor_Resolution2");
  Run("CalculateECMotorTypeBProperty");
  // Typing the travel back shows the type A page just as the calculation does, hence two.
  EXPECT_EQ(type_a, 2);
  EXPECT_EQ(type_b, 1);
}

}  // namespace
}  // namespace tav::test
