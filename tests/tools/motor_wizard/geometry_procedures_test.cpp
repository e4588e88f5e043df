// The linear motor's geometry and names, worked out by hand from the slider and stator dimensions.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "runtime/exception.h"
#include "script/paths/program_path.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/motor_wizard/mot_wiz_procedure_fixture.h"
#include "tests/tools/motor_wizard/mot_wiz_world.h"

namespace tav::test {
namespace {

// A slider of 0.6 m with 0.5 m active, end pieces of 0.02 m and a pole pitch of 0.02 m over a
// stator of 0.3 m active with 0.01 m end pieces and a sensor of 0.02 m at 0.01 m; 10 N per pole
// pitch.
std::vector<WizField> Motor(double stator_active = 0.3, double pole_pitch = 0.02) {
  // The two arguments are the dimensions that single cases vary; the other fields are changed per
  // case by laying With over this list.
  return {{"Slider_Length", 0.6},
          {"Slider_ActiveLength", 0.5},
          {"Slider_EndPieceLength", 0.02},
          {"Slider_PolePitch", pole_pitch},
          {"Stator_ActiveLength", stator_active},
          {"Stator_EndPieceLength", 0.01},
          {"Stator_SensorLength", 0.02},
          {"Motor_FactorPerPolePitch", 10.0},
          {"Stator_SensorPosition", 0.01},
          {"Motor_PreName", std::string("LM01-")},
          {"Motor_Name_SD_Extension", std::string("-SD")},
          {"Motor_Name_Extension", std::string("/B")}};
}

using GeometryProcedures = MotWizProcedureFixture;

// The shortened stroke is 0.5 - 0.3 - 0.02 = 0.18 m, and the force constant is 0.3 / 0.02 = 15
// pole pitches of 10 N, so 150. The motor name joins the prefix, both strokes in millimetres and
// the two extensions: 0.18 and 0.42 give "180x420".
TEST_F(GeometryProcedures, MotorPropertyFromTheActiveLengths) {
  Load();
  // The home position's limits lie half the maximal stroke, 0.21 m, on both sides of the zero
  // position: 0.16 gives -0.05 and 0.37, and 0.10 gives -0.11 and 0.31. The zero positions of
  // directions 0 and 1 add up to 0.26, the slider's 0.6 less the stator's 0.34 with its sensor and
  // both end pieces. The relative edge force is the quotient of the two constants, 90 / 150 = 0.6.
  // With a pole pitch of zero the forces and their quotient must come out as 0 instead of a
  // division by zero.
  Check(std::vector<WizRow>{
      {With(Motor(), {{"Slider_Direction", 0.0}}),
       "CalculateMotorProperty",
       {{"Zero_Position", 0.16},
        {"Zero_Position.Def", 0.16},
        {"Zero_Position.Actual", 0.16},
        {"Shortened_Stroke", 0.18},
        {"Shortened_Stroke.Def", 0.18},
        {"Maximal_Stroke", 0.42},
        {"Maximal_Stroke.Def", 0.42},
        {"Force_Constant", 150.0},
        {"Force_Constant.Def", 150.0},
        {"EdgeForce_Constant", 90.0},
        {"EdgeForce_Constant.Actual", 90.0},
        {"RelativeEdgeForce", 0.6},
        {"HomeConf_SliderHomePosition.Min", -0.05},
        {"HomeConf_SliderHomePosition.Max", 0.37},
        {"Motor_Name", std::string("LM01-180x420-SD/B")}}},
      {With(Motor(), {{"Slider_Direction", 1.0}}),
       "CalculateMotorProperty",
       {{"Zero_Position", 0.10},
        {"Zero_Position.Def", 0.10},
        {"HomeConf_SliderHomePosition.Min", -0.11},
        {"HomeConf_SliderHomePosition.Max", 0.31}}},
      // Any other direction keeps the zero position and makes it the default.
      {With(Motor(), {{"Slider_Direction", 2.0}, {"Zero_Position", 0.123}}),
       "CalculateMotorProperty",
       {{"Zero_Position", 0.123},
        {"Zero_Position.Def", 0.123},
        {"Zero_Position.Actual", 0.123},
        {"HomeConf_SliderHomePosition.Min", 0.123 - 0.21},
        {"HomeConf_SliderHomePosition.Max", 0.123 + 0.21}}},
      // Stator and sensor longer than the slider's active length: 0.48 m overlap.
      {With(Motor(0.49), {{"Slider_Direction", 0.0}}),
       "CalculateMotorProperty",
       {{"Shortened_Stroke", 0.01},
        {"Force_Constant", 240.0},
        {"EdgeForce_Constant", 137.5},
        {"RelativeEdgeForce", 137.5 / 240},
        {"Motor_Name", std::string("LM01-10x420-SD/B")}}},
      {With(Motor(0.3, 0.0), {{"Slider_Direction", 0.0}}),
       "CalculateMotorProperty",
       {{"Maximal_Stroke", 0.48},
        {"Force_Constant", 0.0},
        {"EdgeForce_Constant", 0.0},
        {"RelativeEdgeForce", 0.0}}},
  });
}

// The expected fields include no ".Actual" entry, unlike the first table, where the zero
// position's actual value follows the result. The value and its default still have to change to
// 0.10.
TEST_F(GeometryProcedures, KeptActualValuesStayWhileTheResultsChange) {
  Load();
  Check(WizRow{With(Motor(), {{"Slider_Direction", 1.0}}),
               "CalculateMotorProperty",
               {{"Zero_Position", 0.10}, {"Zero_Position.Def", 0.10}, {"Force_Constant", 150.0}},
               true});
}

TEST_F(GeometryProcedures, ShortStrokeMotorsAreLimitedByTheSliderBesideTheStator) {
  Load();
  // 0.34349 m of slider, 0.2 m of stator and two welds of 0.01 m leave a stroke of 0.12349 m.
  const std::vector<WizField> motor = With(Motor(), {{"Slider_Length", 0.34349},
                                                     {"Stator_Length", 0.2},
                                                     {"Slider_EndPieceWeldLength", 0.01},
                                                     {"Zero_Position", 0.05}});
  // The shown strokes and the name use 0.12, cut down from 0.12349, while the home position keeps
  // the exact stroke: it runs from the weld length 0.01 to 0.01 + 0.12349 = 0.13349. As shortened
  // and maximal stroke are equal here, the edge force equals the force constant and their quotient
  // is 1.
  Check(std::vector<WizRow>{
      {With(motor, {{"Slider_Direction", 0.0}}),
       "CalculateMotorPropertySSC",
       {{"Zero_Position", 0.05},
        {"Zero_Position.Def", 0.05},
        {"Shortened_Stroke", 0.12},
        {"Shortened_Stroke.Def", 0.12},
        {"Maximal_Stroke", 0.12},
        {"Maximal_Stroke.Def", 0.12},
        {"Force_Constant", 150.0},
        {"EdgeForce_Constant", 150.0},
        {"RelativeEdgeForce", 1.0},
        {"HomeConf_SliderHomePosition.Min", 0.01},
        {"HomeConf_SliderHomePosition.Max", 0.13349},
        {"Motor_Name", std::string("LM01-120x120-SD/B")}}},
      {With(motor, {{"Slider_Direction", 1.0}}),
       "CalculateMotorPropertySSC",
       {{"Zero_Position", 0.10}, {"Zero_Position.Def", 0.10}}},
  });
}

TEST_F(GeometryProcedures, CentredZeroPosition) {
  Load();
  // The zero position is half of what the slider extends beyond the stator, (0.6 - 0.2) / 2 = 0.2.
  // The limits are again half the maximal stroke away, 0.2 - 0.21 = -0.01 and 0.2 + 0.21 = 0.41.
  // The name takes the slider's name in place of the strokes.
  Check(WizRow{{{"Slider_Length", 0.6},
                {"Stator_Length", 0.2},
                {"Maximal_Stroke", 0.42},
                {"Slider_Name", std::string("S180")},
                {"Motor_PreName", std::string("LM01-")}},
               "CalculateMotorProperty_FH",
               {{"Zero_Position", 0.2},
                {"Zero_Position.Def", 0.2},
                {"HomeConf_SliderHomePosition.Min", -0.01},
                {"HomeConf_SliderHomePosition.Max", 0.41},
                {"Motor_Name", std::string("LM01-S180")}}});
}

TEST_F(GeometryProcedures, TheEditionsActuatorNameTakesTheShownName) {
  Load("Procedures", 8);
  // The actuator name is the motor or module name with "TAV" in front. In the module name a slash
  // is put before "X2", whereas "/B" brings its own, so the result has no double slash.
  Check(std::vector<WizRow>{
      {{{"Motor_Name", std::string("LM01-180x420")}},
       "BuildActuatorName",
       {{"ZebActuatorName", std::string("TAVLM01-180x420")},
        {"ZebActuatorName.Actual", std::string("TAVLM01-180x420")}}},
      {{{"Module_Base_Name", std::string("LMOD")},
        {"Module_Name_Extension", std::string("X2")},
        {"Motor_Name_Extension", std::string("/B")}},
       "BuildModuleActuatorName",
       {{"Module_Name", std::string("LMOD/X2/B")},
        {"ZebActuatorName", std::string("TAVLMOD/X2/B")}}},
  });
}

TEST_F(GeometryProcedures, WithoutTheEditionsActuatorNameOnlyTheModuleNameChanges) {
  Load();
  // The cases below mean something just while the item is absent, so a definition that gained it
  // would stop the test here.
  ASSERT_FALSE(manager_.ParameterExists("ZebActuatorName"));
  // The motor's case expects no changed field at all, and the procedure must get through without
  // the item it would normally fill. In the module's case the empty last extension adds nothing,
  // not even a slash.
  Check(std::vector<WizRow>{
      {{{"Motor_Name", std::string("LM01-180x420")}}, "BuildActuatorName", {}, true},
      {{{"Module_Base_Name", std::string("LMOD")},
        {"Module_Name_Extension", std::string("X2")},
        {"Motor_Name_Extension", std::string("")}},
       "BuildModuleActuatorName",
       {{"Module_Name", std::string("LMOD/X2")}},
       true},
  });
}

// The program folder's definition without the entry of one item, picked by the user.
class IncompleteDefinitions : public MotWizProcedureFixture {
 protected:
  // Cuts the entry out of the text, writes the rest to a temporary file and queues that file as
  // the user's choice, so a call has to come before LoadADF(device_, true). The ASSERT_NE leaves
  // just this helper when the item is missing; the calling test goes on.
  void PickWithout(const std::string& item) {
    std::ifstream file(MotWizProgramFolder() + "Motors/Procedures.adf", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string definition = text.str();
    const size_t entry = definition.find("/Name '" + item + "'");
    ASSERT_NE(entry, std::string::npos) << item;
    // The name stands inside its entry, so the search goes back to the nearest "[D" and forward to
    // the first "]". This holds as long as no other closing bracket follows the name within the
    // entry; the + 1 takes the bracket itself along.
    const size_t start = definition.rfind("[D", entry);
    definition.erase(start, definition.find(']', entry) + 1 - start);
    folder_.WriteFile("Incomplete.adf", definition);
    picked_ = ProgramPath(folder_.Path("Incomplete.adf"));
    dialogs_.ExpectFileDialog(picked_);
  }

  TTempFolder folder_;
  std::string picked_;
};

TEST_F(IncompleteDefinitions, ADefinitionLackingWhatItsSelectionsRunIsRefused) {
  // CalculateMotorProperty needs this item and the definition's selections run that procedure, so
  // the load itself must fail. The message has to be queued before the load that shows it.
  PickWithout("Motor_Name_Extension");
  dialogs_.ExpectMessage("Invalid actuator definition '" + picked_ +
                             "': CalculateMotorProperty: wizard item 'Motor_Name_Extension' "
                             "not found",
                         mrOk);
  EXPECT_FALSE(manager_.LoadADF(device_, true));
}

TEST_F(IncompleteDefinitions, AProcedureLackingAnItemChangesNothing) {
  // In contrast to the motor name's extension, this gap does not stop the load. It comes to light
  // when the procedure that needs the item is run.
  PickWithout("PhaseSearch_MaxSpeed");
  ASSERT_TRUE(manager_.LoadADF(device_, true));
  // Two marker values on items other than the missing one. Both must survive the exception, which
  // holds as long as the procedure looks up its items before it stores a first result.
  Par("Coil_Resistance").Value = 7.0;
  Number("ExtSensor_Resolution2").Value = 0.5;
  try {
    Run("CalculateECMotorTypeAProperty");
    // Reached when the procedure returns normally; without it a run that throws nothing would pass
    // the message check unnoticed.
    ADD_FAILURE() << "no exception";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(),
              "CalculateECMotorTypeAProperty: wizard item 'PhaseSearch_MaxSpeed' not found");
  }
  EXPECT_EQ(Par("Coil_Resistance").Value, 7.0);
  EXPECT_EQ(Number("ExtSensor_Resolution2").Value, 0.5);
}

TEST_F(IncompleteDefinitions, OptionalItemsMayBeLeftOut) {
  PickWithout("Stator_SensorPosition");
  ASSERT_TRUE(manager_.LoadADF(device_, true));
  // The position has to leave the inputs too, since the definition no longer has an item to put it
  // in. The maximal stroke then comes to 0.44 m, 0.02 m more than with the sensor's position.
  Check(WizRow{With(Without(Motor(), "Stator_SensorPosition"), {{"Slider_Direction", 0.0}}),
               "CalculateMotorProperty",
               {{"Maximal_Stroke", 0.44}}});
}

}  // namespace
}  // namespace tav::test
