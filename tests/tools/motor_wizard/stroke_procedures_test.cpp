// The working range and homing positions of a slider of 0.6 m over a stator of 0.2 m with its
// zero position at 0.16 m and a maximal stroke of 0.42 m, so that its home position may lie
// from -0.05 m to 0.37 m; the program shows millimetres.
#include <gtest/gtest.h>

#include "tests/tools/motor_wizard/mot_wiz_procedure_fixture.h"

namespace tav::test {
namespace {

// The limits of the home position are the zero position plus and minus half the stroke: 0.16 -
// 0.21 = -0.05 and 0.16 + 0.21 = 0.37. They are given as fields of their own, so a change to the
// stroke or the zero position needs new limits here as well.
std::vector<WizField> Slider() {
  return {{"Zero_Position", 0.16},
          {"Maximal_Stroke", 0.42},
          {"Slider_Length", 0.6},
          {"Stator_Length", 0.2},
          {"HomeConf_SliderHomePosition.Min", -0.05},
          {"HomeConf_SliderHomePosition.Max", 0.37}};
}

// Adds the expected text for a value out of range: the message stored under Range_Error with the
// permitted range behind it, in millimetres although the fields hold metres.
class StrokeProcedures : public MotWizProcedureFixture {
 protected:
  // The message of a home position outside -50 mm .. 370 mm.
  std::string RangeError(const std::string& range) { return Message("Range_Error") + range; }
};

TEST_F(StrokeProcedures, DistancesAndWorkingRange) {
  Load();
  // DistanceA is the home position, 0.1, and DistanceB the rest of slider minus stator, 0.6 - 0.2
  // - 0.1 = 0.3. C and D are the same two measures at the initial position, 0.15 and 0.25. The
  // working range is what the limits leave on either side of home: 0.1 - -0.05 = 0.15 down and
  // 0.37 - 0.1 = 0.27 up. The limits themselves are valid. DistanceB's range is the mirrored one,
  // 400 - 370 = 30 mm to 400 + 50 = 450 mm. The last row shows that a valid position clears errors
  // and messages again.
  Check(std::vector<WizRow>{
      {With(Slider(), {{"HomeConf_SliderHomePosition", 0.1},
                       {"HomeConf_HomePosition", 0.0},
                       {"InitialPosConf_Position", 0.05},
                       {"Home_Mode", 0.0}}),
       "CalculateStrokeRange",
       {{"HomeConf_SliderHomePosition.Error", false},
        {"DistanceA", 0.1},
        {"DistanceB", 0.3},
        {"DistanceC", 0.15},
        {"DistanceD", 0.25},
        {"DistanceA.Error", false},
        {"DistanceA.Message", std::string()},
        {"DistanceB.Message", std::string()},
        {"Minimal_Position", -0.15},
        {"Minimal_Position.Actual", -0.15},
        {"Maximal_Position", 0.27},
        {"Minimal_Position.Error", false},
        {"InitialPosConf_Position.Error", false},
        {"DistanceC.Error", false},
        {"DistanceD.Error", false}}},
      {{{"HomeConf_SliderHomePosition", 0.37}},
       "CalculateStrokeRange",
       {{"HomeConf_SliderHomePosition.Error", false}, {"DistanceA.Error", false}}},
      // One micrometre beyond the range.
      {{{"HomeConf_SliderHomePosition", 0.370001}},
       "CalculateStrokeRange",
       {{"HomeConf_SliderHomePosition.Error", true},
        {"DistanceA.Error", true},
        {"DistanceB.Error", true},
        {"DistanceA.Message", RangeError("-50 mm .. 370 mm")},
        {"DistanceB.Message", RangeError("30 mm .. 450 mm")},
        {"Minimal_Position.Error", true},
        {"Maximal_Position.Error", true},
        {"InitialPosConf_Position.Error", false},
        {"DistanceC.Error", true},
        {"DistanceD.Error", true}}},
      {{{"HomeConf_SliderHomePosition", -0.050001}},
       "CalculateStrokeRange_FH",
       {{"HomeConf_SliderHomePosition.Error", true}}},
      {{{"HomeConf_SliderHomePosition", 0.1}},
       "CalculateStrokeRange",
       {{"HomeConf_SliderHomePosition.Error", false},
        {"DistanceA.Message", std::string()},
        {"Minimal_Position.Error", false}}},
  });
}

TEST_F(StrokeProcedures, TheInitialPositionAgainstRangeAndHomingDirection) {
  Load();
  // Homing at 0.05 m: the working range is -0.1 m .. 0.32 m.
  const std::vector<WizField> slider =
      With(Slider(), {{"HomeConf_SliderHomePosition", 0.1}, {"HomeConf_HomePosition", 0.05}});
  // Kept in a variable because two rows need it: the second expects the text to be still there
  // after the error flag has been cleared, so callers have to go by the flag and not by the text.
  const std::string negative = Message("InitPosErrorMechStopNeg");
  // Home_Mode 1 wants an initial position strictly above the homing position of 0.05, and
  // Home_Mode 2 one strictly below it; 0.05 itself fails in both, and a micrometre to the right
  // side passes. With Home_Mode 0 only the working range counts, and both of its ends, -0.1 and
  // 0.32, are still valid. An initial position in error marks distances C and D as well.
  Check(std::vector<WizRow>{
      {With(slider, {{"Home_Mode", 1.0}, {"InitialPosConf_Position", 0.05}}),
       "CalculateStrokeRange",
       {{"Minimal_Position", -0.1},
        {"Maximal_Position", 0.32},
        {"InitialPosConf_Position.Error", true},
        {"InitialPosConf_Position.Message", negative},
        {"DistanceC.Error", true},
        {"DistanceD.Error", true}}},
      {{{"InitialPosConf_Position", 0.050001}},
       "CalculateStrokeRange",
       {{"InitialPosConf_Position.Error", false},
        {"InitialPosConf_Position.Message", negative},
        {"DistanceC.Error", false}}},
      {{{"Home_Mode", 2.0}, {"InitialPosConf_Position", 0.05}},
       "CalculateStrokeRange",
       {{"InitialPosConf_Position.Error", true},
        {"InitialPosConf_Position.Message", Message("InitPosErrorMechStopPos")}}},
      {{{"InitialPosConf_Position", 0.049999}},
       "CalculateStrokeRange",
       {{"InitialPosConf_Position.Error", false}}},
      {{{"Home_Mode", 0.0}, {"InitialPosConf_Position", -0.1}},
       "CalculateStrokeRange",
       {{"InitialPosConf_Position.Error", false}}},
      {{{"InitialPosConf_Position", 0.32}},
       "CalculateStrokeRange",
       {{"InitialPosConf_Position.Error", false}}},
      {{{"InitialPosConf_Position", -0.100001}},
       "CalculateStrokeRange",
       {{"InitialPosConf_Position.Error", true},
        {"InitialPosConf_Position.Message", Message("InitPosError")},
        {"DistanceC.Error", true}}},
  });
}

TEST_F(StrokeProcedures, ShortStrokeRange) {
  Load();
  // The short range starts from the end piece and not from the home position's lower limit: the
  // minimum is -(0.1 - 0.01) = -0.09, and the maximum lies the shortened stroke above it, -0.09 +
  // 0.18 = 0.09. DistanceB is still 0.6 - 0.2 - 0.1.
  Check(std::vector<WizRow>{
      {With(Slider(), {{"HomeConf_SliderHomePosition", 0.1},
                       {"HomeConf_HomePosition", 0.0},
                       {"InitialPosConf_Position", 0.0},
                       {"Home_Mode", 0.0},
                       {"Slider_EndPieceWeldLength", 0.01},
                       {"Shortened_Stroke", 0.18}}),
       "CalculateStrokeRangeSSC",
       {{"Minimal_Position", -0.09},
        {"Maximal_Position", 0.09},
        {"DistanceB", 0.3},
        {"InitialPosConf_Position.Error", false}}},
      {{{"HomeConf_SliderHomePosition", 0.38}},
       "CalculateStrokeRangeSSC",
       {{"DistanceA.Message", RangeError("-50 mm .. 370 mm")},
        {"DistanceB.Message", RangeError("-50 mm .. 370 mm")}}},
  });
}

// Each setter turns its distance into the home position and then recalculates the rest, so the
// other distance and the range have to follow.
TEST_F(StrokeProcedures, DistancesTypedBackMoveTheHomePosition) {
  Load();
  // DistanceA is taken over as it is, while DistanceB is subtracted from slider minus stator: 0.28
  // gives 0.4 - 0.28 = 0.12, and the minimum becomes -(0.12 + 0.05) = -0.17. The _SSC setters lead
  // to the short range: home at 0.05 gives -(0.05 - 0.01) = -0.04. The true in the last row holds
  // back the .Actual value, which stays at the 0.1 of the row before while the edited value moves
  // to 0.15.
  Check(std::vector<WizRow>{
      {With(Slider(), {{"HomeConf_HomePosition", 0.0},
                       {"InitialPosConf_Position", 0.05},
                       {"DistanceB", 0.6 - 0.2 - 0.12}}),
       "SetDistanceB",
       {{"HomeConf_SliderHomePosition", 0.12},
        {"HomeConf_SliderHomePosition.Actual", 0.12},
        {"DistanceA", 0.12},
        {"Minimal_Position", -0.17}}},
      {{{"DistanceA", 0.2}},
       "SetDistanceA_FH",
       {{"HomeConf_SliderHomePosition", 0.2}, {"DistanceB", 0.2}}},
      {{{"DistanceB", 0.1}}, "SetDistanceB_FH", {{"HomeConf_SliderHomePosition", 0.3}}},
      {{{"DistanceA", 0.05}, {"Slider_EndPieceWeldLength", 0.01}, {"Shortened_Stroke", 0.18}},
       "SetDistanceA_SSC",
       {{"HomeConf_SliderHomePosition", 0.05}, {"Minimal_Position", -0.04}}},
      {{{"DistanceB", 0.3}},
       "SetDistanceB_SSC",
       {{"HomeConf_SliderHomePosition", 0.1}, {"Maximal_Position", 0.09}}},
      {{{"DistanceA", 0.15}},
       "SetDistanceA",
       {{"HomeConf_SliderHomePosition", 0.15}, {"HomeConf_SliderHomePosition.Actual", 0.1}},
       true},
  });
}

TEST_F(StrokeProcedures, TheConfiguredRangeOfTheEdition) {
  Load("Procedures", 8);
  // With this setup the range also goes into ZebMinPos and ZebMaxPos. CalculateStrokeRange puts
  // the calculated range there, whereas CalculateModuleStrokeRange puts 0 up to the nominal
  // stroke, whatever the homing position.
  Check(std::vector<WizRow>{
      {With(Slider(), {{"HomeConf_SliderHomePosition", 0.1},
                       {"HomeConf_HomePosition", 0.0},
                       {"InitialPosConf_Position", 0.05}}),
       "CalculateStrokeRange",
       {{"ZebMinPos", -0.15}, {"ZebMaxPos", 0.27}}},
      {{{"Home_Mode", 1.0}, {"GuideUnit_NominalStroke", 0.3}},
       "CalculateModuleStrokeRange",
       {{"ZebMinPos", 0.0}, {"ZebMaxPos", 0.3}}},
  });
}

TEST_F(StrokeProcedures, ModulesHomeAtEitherStop) {
  Load();
  // Position and gap differ between the two stops, so a mix-up of the negative and positive fields
  // shows in the results. The old Home_Mode message is there to be cleared.
  const std::vector<WizField> module = With(Slider(), {{"GuideUnit_SliderHomePosNegative", 0.03},
                                                       {"GuideUnit_SliderHomeGapNegative", 0.002},
                                                       {"GuideUnit_SliderHomePosPositive", 0.37},
                                                       {"GuideUnit_SliderHomeGapPositive", 0.003},
                                                       {"GuideUnit_NominalStroke", 0.3},
                                                       {"HomeConf_SliderHomePosition", 0.1},
                                                       {"HomeConf_HomePosition", 0.0},
                                                       {"InitialPosConf_Position", 0.05},
                                                       {"Home_Mode.Message", std::string("old")}});
  // Home_Mode 0 names no stop: the positions keep their values and are marked as errors, yet the
  // range is still calculated. At the negative stop home is minus the gap, -0.002, and the range
  // runs from -0.002 - 0.08 = -0.082 to -0.002 + 0.34 = 0.338. At the positive stop home is stroke
  // plus gap, 0.303; the slider stands at its upper limit, so home is also the maximum, and the
  // minimum is 0.303 - 0.42 = -0.117. The last row keeps the .Actual value of the positive stop.
  Check(std::vector<WizRow>{
      {With(module, {{"Home_Mode", 0.0}}),
       "CalculateModuleStrokeRange",
       {{"HomeConf_SliderHomePosition", 0.1},
        {"HomeConf_HomePosition", 0.0},
        {"InitialPosConf_Position", 0.05},
        {"HomeConf_SliderHomePosition.Error", true},
        {"HomeConf_HomePosition.Error", true},
        {"InitialPosConf_Position.Error", true},
        {"Home_Mode.Error", true},
        {"Home_Mode.Message", std::string()},
        {"Minimal_Position", -0.15},
        {"Maximal_Position", 0.27}}},
      {{{"Home_Mode", 1.0}},
       "CalculateModuleStrokeRange",
       {{"HomeConf_SliderHomePosition", 0.03},
        {"HomeConf_SliderHomePosition.Actual", 0.03},
        {"HomeConf_HomePosition", -0.002},
        {"InitialPosConf_Position", 0.0},
        {"HomeConf_SliderHomePosition.Error", false},
        {"HomeConf_HomePosition.Error", false},
        {"InitialPosConf_Position.Error", false},
        {"Home_Mode.Error", false},
        {"Minimal_Position", -0.082},
        {"Maximal_Position", 0.338}}},
      {{{"Home_Mode", 2.0}},
       "CalculateModuleStrokeRange",
       {{"HomeConf_SliderHomePosition", 0.37},
        {"HomeConf_HomePosition", 0.303},
        {"InitialPosConf_Position", 0.3},
        {"Minimal_Position", -0.117},
        {"Maximal_Position", 0.303}}},
      {{{"Home_Mode", 1.0}},
       "CalculateModuleStrokeRange",
       {{"HomeConf_SliderHomePosition", 0.03}, {"HomeConf_SliderHomePosition.Actual", 0.37}},
       true},
  });
}

TEST_F(StrokeProcedures, TheHomingPageIsRefreshed) {
  Load();
  int updates = 0;
  // The handler counts into a local variable, so the page must not be updated after the test body
  // has ended.
  manager_.GetPageByID(8).OnUpdate = [&updates] { ++updates; };
  Run("CalculateStrokeRange");
  // The plain calculation leaves the page alone; the _FH variant is the one that refreshes it.
  EXPECT_EQ(updates, 0);
  Run("CalculateStrokeRange_FH");
  EXPECT_EQ(updates, 1);
}

}  // namespace
}  // namespace tav::test
