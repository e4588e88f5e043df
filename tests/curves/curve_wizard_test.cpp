/*
 * Runs the curve generators by name against limits, closed formulas and their own error texts.
 * Check takes the parameters as texts in Metric, the way they are typed; when it passes, the
 * generator keeps the values, from which info values, curve length, proposal and setpoints are
 * then read. A test therefore calls Check first, and each good check replaces the results of the
 * one before. Failed checks leave their texts in boxes_, whereas a wrong setpoint count raises an
 * exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "tests/curves/curve_fixture.h"

namespace tav {
namespace {

using std::numbers::pi;

// The fixture's drive shows values in Metric: times in ms, positions in mm, speeds in mm/s,
// accelerations in m/s^2 (raw step 0.01), jerks in m/s^3, master lengths in inc and master
// speeds in inc/s.
class CurveWizardTest : public test::CurveFixture {
 protected:
  // Reads the generator as its last good check left it. The values are in SI, so a stroke of 100
  // mm comes back as 0.1.
  std::vector<double> InfoValues(const std::string& name) const {
    std::vector<double> values;
    const TCurveWizard& wizard = Wizard(name);
    for (int32_t i = 0; i < wizard.GetInfoValueCount(); ++i) values.push_back(wizard.GetInfoValue(i));
    return values;
  }
  // The raw setpoints of count setpoints from the last check of the generator.
  std::vector<int64_t> SetPoints(const std::string& name, int32_t count) {
    // A fresh curve for every call keeps setpoints of an earlier calculation out of the result.
    // Its Y unit 5 makes the raw values micrometres.
    const auto curve = NewCurve();
    curve->SetYDimUUID(5);
    Wizard(name).CalcSetPoints(count, *curve);
    std::vector<int64_t> setpoints;
    for (int32_t i = 0; i < curve->GetNoOfSetPoints(); ++i) setpoints.push_back(curve->GetRawData(i));
    return setpoints;
  }
};

TEST_F(CurveWizardTest, LimitsPassAndOneRawStepOutsideFailsWithTheRangeText) {
  EXPECT_TRUE(Check("SinPosTime", {"1", "-1000", "1000"}));
  EXPECT_TRUE(Check("SinPosTime", {"60000", "0", "100"}));
  EXPECT_TRUE(boxes_.empty());
  // Times have a raw step of 1 µs and positions one of 1 µm, so 0.999 ms and 1000.001 mm each miss
  // their limit by a single step.
  EXPECT_FALSE(Check("SinPosTime", {"0.999", "0", "100"}));
  EXPECT_FALSE(Check("SinPosTime", {"1000", "0", "1000.001"}));
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0],
            "Parameter 'Duration' out of Range!\r\rMinimal Value: 1 ms\rMaximal Value: 60000 ms\r");
  EXPECT_EQ(boxes_[1], "Parameter 'End position' out of Range!\r\rMinimal Value: -1000 mm\r"
                       "Maximal Value: 1000 mm\r");
  // The last failing check had a valid duration of 1000 ms, yet the 60 s remain: one bad parameter
  // keeps the whole set from being taken.
  EXPECT_DOUBLE_EQ(Wizard("SinPosTime").GetParameterValue(0), 60);  // the last good check stays
}

TEST_F(CurveWizardTest, AValueIsTakenAtItsUnitsRawStep) {
  // 1.23456 m/s^2 is 123.456 raw steps, which round to 123 and read back as 1.23.
  ASSERT_TRUE(Check("VAPosTime", {"0", "100", "1000", "1.23456", "10"}));
  EXPECT_DOUBLE_EQ(Wizard("VAPosTime").GetParameterValue(3), 1.23);
}

TEST_F(CurveWizardTest, TextsThatAreNoNumbersFailTheCheck) {
  // The decimal sign is a point whatever the language of the user, so a comma makes the text
  // invalid. The message about the missing text counts parameters from 1.
  EXPECT_FALSE(Check("SinPosTime", {"1000", "0", "1,5"}));
  EXPECT_FALSE(Check("SinPosTime", {"1000", "0"}));
  EXPECT_EQ(boxes_, (std::vector<std::string>{
                        "'1,5' is not a valid floating point value",
                        "TCurveWizard.CheckParameters: no text for parameter 3"}));
}

TEST_F(CurveWizardTest, TheProposalIsOneSetpointPerMillisecondAndOne) {
  // A standstill is a flat line, so its two ends are enough despite the 1000 ms.
  ASSERT_TRUE(Check("StandstillPosTime", {"1000", "0"}, 501));
  EXPECT_EQ(Wizard("StandstillPosTime").ProposedPoints(), 2);
  struct Case {
    std::string master_speed, master_length;  // a duration of their quotient
    int32_t max_points;
    int32_t proposal;
  };
  // The duration is length over speed. 1 / 2000 s is half a millisecond and still gets the minimum
  // of 2; 10 / 1000 s is 10 ms and gives 11; a full second gives 1001 unless the allowed maximum
  // of 501 cuts it.
  for (const Case& c : {Case{"2000", "1", 16001, 2}, Case{"1000", "10", 16001, 11},
                        Case{"1000", "1000", 16001, 1001}, Case{"1000", "1000", 501, 501}}) {
    ASSERT_TRUE(Check("SinPosInc", {c.master_speed, c.master_length, "0", "100"}, c.max_points));
    EXPECT_EQ(Wizard("SinPosInc").ProposedPoints(), c.proposal) << c.master_length;
  }
}

// The formulas against their closed forms: info values, curve length and proposal.
TEST_F(CurveWizardTest, TheDerivedValuesFollowTheirClosedForms) {
  struct Case {
    std::string name;
    std::vector<std::string> edits;
    std::vector<double> info;
    double length;
  };
  const double stroke = 0.1;
  // With 10 m/s^2 both ways, reaching 1 m/s and stopping again takes 0.05 m each. That uses up the
  // stroke of 0.1 m, so there is no stretch of constant speed.
  const double triangle_time = std::sqrt(stroke * 2 * (10.0 / 10 + 1) / 10);  // 0.2 s
  // The ramps count half, as their mean speed is half the peak. This gives 750 inc, so at 1000
  // inc/s the peak speed is 1000 * 0.1 / 750, about 0.133 m/s.
  const double height = 250.0 / 2 + 500 + 250.0 / 2;
  // Time curves have their length in seconds, the others in increments. The 0.35 s of the limited
  // jerk are 0.1 / 0.5 + 0.5 / 5 + 5 / 100. The conveyor needs 0.2 + 0.2 + 0.3 = 0.7 s, which at
  // 333 inc/s is 233.1 inc and becomes a cam of 234; its ramps of 66.6 inc become 67.
  const Case cases[] = {
      {"SinPosTime",
       {"1000", "0", "100"},
       {stroke, stroke * pi / 2, stroke * pi / 2 * pi},
       1},
      {"VAPosTime",
       {"0", "100", "1000", "10", "10"},
       {triangle_time, stroke, std::sqrt(stroke * 2 * 10 / (10.0 / 10 + 1))},
       triangle_time},
      {"VAPosTime",
       {"0", "100", "500", "10", "10"},
       {0.5 / 10 + 0.5 / 10 + (stroke - 2 * 0.5 * 0.5 / 20) / 0.5, stroke, 0.5},
       0.25},
      {"VAPosTime", {"100", "0", "500", "10", "10"}, {0.25, -stroke, -0.5}, 0.25},
      {"MinJerkPosTime", {"1000", "0", "100"}, {stroke, 2 * stroke, 8 * stroke, 32 * stroke}, 1},
      {"LimitJerkPosTime", {"0", "100", "500", "5", "5", "100"}, {0.35, stroke, 0.5, 5, 5}, 0.35},
      {"SinPosInc",
       {"1000", "500", "0", "100"},
       {0.5, stroke, stroke * pi, stroke * pi * pi / 0.5},
       500},
      {"MinJerkPosInc",
       {"1000", "1000", "0", "100"},
       {1, stroke, 2 * stroke, 8 * stroke, 32 * stroke},
       1000},
      {"StandstillPosInc", {"1000", "250", "50"}, {0.25}, 250},
      {"VALengthPosInc",
       {"1000", "0", "100", "250", "500", "250"},
       {stroke, 1, 1000, 1000.0 * 1000 * stroke / height / 250, 1000 * stroke / height,
        1000.0 * 1000 * stroke / height / 250},
       1000},
      {"ConvSyncPosInc",
       {"333", "100", "0", "50", "10", "10"},
       {0.05, 0.2 + 0.2 + 0.3, 234, 67, 67, 0.1 * 0.1 / 0.02, 0.1 * 0.1 / 0.02},
       234},
      {"ManualTime", {"250"}, {}, 0.25},
      {"StandstillPosTime", {"250", "10"}, {}, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + c.edits.front() + " " + c.edits.back());
    ASSERT_TRUE(Check(c.name, c.edits)) << (boxes_.empty() ? "" : boxes_.back());
    const std::vector<double> info = InfoValues(c.name);
    ASSERT_EQ(info.size(), c.info.size());
    for (size_t i = 0; i < info.size(); ++i) {
      // The tolerance is relative for values above 1 and absolute below, so small expected values
      // do not ask for more digits than doubles deliver.
      EXPECT_NEAR(info[i], c.info[i], 1E-9 * std::fmax(1, std::fabs(c.info[i]))) << i;
    }
    EXPECT_NEAR(Wizard(c.name).CurveLength(), c.length, 1E-9 * c.length);
  }
}

TEST_F(CurveWizardTest, TheInfoValuesOfTheSineRoundToTheirShownDigits) {
  ASSERT_TRUE(Check("SinPosTime", {"1000", "0", "100"}));
  EXPECT_NEAR(Wizard("SinPosTime").GetInfoValue(1), 0.15708, 5E-6);
  EXPECT_NEAR(Wizard("SinPosTime").GetInfoValue(2), 0.49348, 5E-6);
}

TEST_F(CurveWizardTest, TheMinimumJerkPassesAQuarterAndTheMiddleOfTheStroke) {
  // Five setpoints over one second lie 0.25 s apart. The jerk of 32 * 0.1 = 3.2 m/s^3 gives 3.2 *
  // 0.25^3 / 6 = 0.008333 m at the first quarter, and the last quarter mirrors it.
  ASSERT_TRUE(Check("MinJerkPosTime", {"1000", "0", "100"}));
  // D / 12 at T / 4 and D / 2 at T / 2, in micrometres.
  EXPECT_EQ(SetPoints("MinJerkPosTime", 5),
            (std::vector<int64_t>{0, 8333, 50000, 100000 - 8333, 100000}));
}

TEST_F(CurveWizardTest, TheGeneratorsOwnRangeErrorsFailTheCheck) {
  struct Case {
    std::string name;
    std::vector<std::string> edits;
    std::string text;
  };
  // Each single value here is within its own limits; only the combination fails. 25 and 25.001 mm
  // exceed the stroke of 50 mm by one raw step, and the last row comes to a cam of about 6E-7 inc,
  // which counts as zero.
  const Case cases[] = {
      {"VAPosTime", {"20", "20", "1000", "10", "10"}, "Range Error!\r\rStroke must not be zero!"},
      {"LimitJerkPosTime",
       {"20", "20", "500", "5", "5", "100"},
       "Range Error!\r\rStroke must not be zero!"},
      {"ConvSyncPosInc",
       {"333", "100", "0", "50", "25", "25.001"},
       "Range Error!\r\rAcceleration distance + Deceleration distance has to be less than the "
       "desired stroke!"},
      {"ConvSyncPosInc",
       {"1", "10000", "0", "0.004", "0.001", "0.001"},
       "Range Error!\r\rCam Length must be greater than zero!"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that the comparison sees the text of this check alone.
    boxes_.clear();
    EXPECT_FALSE(Check(c.name, c.edits)) << c.name;
    EXPECT_EQ(boxes_, std::vector<std::string>{c.text}) << c.name;
  }
  // Both distances together may make the whole stroke.
  EXPECT_TRUE(Check("ConvSyncPosInc", {"333", "100", "0", "50", "25", "25"}));
}

TEST_F(CurveWizardTest, APointToPointMoveOfMoreThan2To31MicrosecondsIsTooSlow) {
  EXPECT_TRUE(Check("VAPosTime", {"0", "100", "0.047", "10", "10"}));  // 2127.7 s
  boxes_.clear();
  EXPECT_FALSE(Check("VAPosTime", {"0", "100", "0.046", "10", "10"}));
  // Two ramps of v / a, then the stroke less the ramp distance v * v / a at constant speed. The
  // result is about 2173.9 s, above the 2147.5 s that 2^31 µs make.
  const double duration = 0.000046 / 10 * 2 + (0.1 - 0.000046 * 0.000046 / 10) / 0.000046;
  // The digits are whole microseconds, so a point before the last three turns 2173913048 into
  // 2173913.048 ms.
  const std::string shown = std::to_string(std::llround(duration * 1E6));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], "Curve lenght " + shown.substr(0, shown.size() - 3) + "." +
                           shown.substr(shown.size() - 3) +
                           " ms. Curve is too slow! Please change velocity, acceleration  or the "
                           "stroke!");
}

TEST_F(CurveWizardTest, CalculatingNeedsTwoTo16001Setpoints) {
  ASSERT_TRUE(Check("ManualTime", {"250"}));
  const auto curve = NewCurve();
  curve->SetYDimUUID(5);
  EXPECT_EQ(ErrorOf([&] { Wizard("ManualTime").CalcSetPoints(1, *curve); }),
            "TCurveWizard.CalcSetPoints: 1 setpoints, 2 to 16001 allowed");
  EXPECT_EQ(ErrorOf([&] { Wizard("ManualTime").CalcSetPoints(16002, *curve); }),
            "TCurveWizard.CalcSetPoints: 16002 setpoints, 2 to 16001 allowed");
  Wizard("ManualTime").CalcSetPoints(16001, *curve);
  EXPECT_EQ(curve->GetNoOfSetPoints(), 16001);
}

// Every moving generator starts at the start and ends at the end, mirrors a negative stroke and
// moves no faster between two setpoints than its peak speed allows.
TEST_F(CurveWizardTest, MovesRunFromStartToEndMirroredAndWithoutJumps) {
  struct Case {
    std::string name;
    // The edits for a start and an end position (in mm).
    std::function<std::vector<std::string>(const std::string&, const std::string&)> edits;
    // The peak speed in m per unit of the X axis, of the generator after its check.
    std::function<double(const TCurveWizard&)> peak;
  };
  // The index is captured by value because the inner function is called long after this call has
  // returned. The amount is taken since a negative stroke has a negative speed.
  auto info = [](int32_t index) {
    return [index](const TCurveWizard& w) { return std::fabs(w.GetInfoValue(index)); };
  };
  const double cam_length = 234, master_speed = 333;
  // Twice the ramp distance of 0.01 m at the conveyor's 0.1 m/s takes 0.2 s, which is 66.6 inc at
  // the master speed.
  const double ramp_length = 2 * 0.01 * master_speed / 0.1;
  // Generators over increments report their speed in m/s, so it is divided by the master speed of
  // 1000 inc/s to get metres per increment. The info index differs by generator, as some list the
  // duration before the stroke.
  const Case cases[] = {
      {"SinPosTime", [](auto s, auto e) { return std::vector<std::string>{"800", s, e}; },
       info(1)},
      {"VAPosTime",
       [](auto s, auto e) { return std::vector<std::string>{s, e, "400", "7", "12"}; }, info(2)},
      {"MinJerkPosTime", [](auto s, auto e) { return std::vector<std::string>{"800", s, e}; },
       info(1)},
      {"LimitJerkPosTime",
       [](auto s, auto e) { return std::vector<std::string>{s, e, "500", "5", "3", "100"}; },
       info(2)},
      {"SinPosInc",
       [](auto s, auto e) { return std::vector<std::string>{"1000", "700", s, e}; },
       [](const TCurveWizard& w) { return std::fabs(w.GetInfoValue(2)) / 1000; }},
      {"MinJerkPosInc",
       [](auto s, auto e) { return std::vector<std::string>{"1000", "700", s, e}; },
       [](const TCurveWizard& w) { return std::fabs(w.GetInfoValue(2)) / 1000; }},
      {"VALengthPosInc",
       [](auto s, auto e) { return std::vector<std::string>{"1000", s, e, "200", "300", "100"}; },
       [](const TCurveWizard& w) { return std::fabs(w.GetInfoValue(4)) / 1000; }},
      {"ConvSyncPosInc",
       [](auto s, auto e) { return std::vector<std::string>{"333", "100", s, e, "10", "10"}; },
       [=](const TCurveWizard&) {
         // At the synchronous speed, or across the straight between the ramps.
         return std::fmax(0.1 / master_speed, 0.03 / (cam_length - 2 * ramp_length));
       }},
  };
  for (const Case& c : cases) {
    // Two setpoints test the bare ends, three add the middle, and 1001 are fine enough to show a
    // jump.
    for (const int32_t count : {2, 3, 1001}) {
      SCOPED_TRACE(c.name + " " + std::to_string(count));
      ASSERT_TRUE(Check(c.name, c.edits("20", "70")));
      const std::vector<int64_t> up = SetPoints(c.name, count);
      const double step = Wizard(c.name).CurveLength() / (count - 1);
      // The extra 1 leaves room for rounding to whole micrometres. For the sine over 800 ms with
      // 1001 setpoints, 0.0982 m/s * 0.0008 s allows 78.5 + 1 µm per step.
      const double bound = c.peak(Wizard(c.name)) * step * 1E6 + 1;
      // This check replaces the results of the upward move, so its setpoints, length and peak have
      // to be read before.
      ASSERT_TRUE(Check(c.name, c.edits("20", "-30")));
      const std::vector<int64_t> down = SetPoints(c.name, count);
      ASSERT_EQ(up.size(), static_cast<size_t>(count));
      EXPECT_NEAR(up.front(), 20000, 1);
      EXPECT_NEAR(up.back(), 70000, 1);
      for (int32_t k = 0; k < count; ++k) {
        // Both moves start at 20 mm and cover 50 mm, so their distances from 20000 must cancel
        // out, within 1 µm for rounding.
        EXPECT_NEAR(down[k] - 20000, -(up[k] - 20000), 1) << k;
        if (k > 0) {
          EXPECT_LE(std::llabs(up[k] - up[k - 1]), bound) << k;
        }
      }
    }
  }
}

TEST_F(CurveWizardTest, TheConveyorSynchronisationRunsStraightWhereTheRoundedCamMovesTheRamps) {
  ASSERT_TRUE(Check("ConvSyncPosInc", {"333", "100", "0", "50", "10", "10"}));
  const std::vector<int64_t> setpoints = SetPoints("ConvSyncPosInc", 235);  // one per increment
  // The deceleration ramp starts at 234 - 66.6: its first setpoint lies 0.4 inc into it.
  const double ratio = 0.1 / 333;
  // Setpoint 167 lies before 167.4 and so still on the straight, which covers the 30 mm between
  // the ramps in 234 - 133.2 = 100.8 inc.
  EXPECT_EQ(setpoints[167], std::llround(10000 + 30000 * (167 - 66.6) / (234 - 2 * 66.6)));
  // Seen from the end, 66 inc remain. The ramp is a parabola with its vertex there, and 0.04 is
  // four times the ramp distance of 0.01 m; this gives 40179 after 39881.
  EXPECT_EQ(setpoints[168], std::llround(50000 - 1E6 * ratio * ratio * 66 * 66 / 0.04));
  EXPECT_LE(setpoints[168] - setpoints[167], 1E6 * ratio + 1);
}

TEST_F(CurveWizardTest, ApplyingAGeneratorGivesTheCurveItsRecordAndSetpoints) {
  ASSERT_TRUE(Check("VAPosTime", {"0", "100", "1000", "10", "10"}));
  const auto curve = NewCurve();
  curve->SetName("Lift 3");
  // Set by hand because ApplyWizard is not given a size, and the records compared below must agree
  // in it.
  curve->SetDataTypeSize(4);
  curve->ApplyWizard(Wizard("VAPosTime"), 3, 5, 11, 4, 5, true);
  EXPECT_EQ(curve->GetCurveName(), "Lift 3");
  const auto lift = Lift();
  // Lift opens with Downloaded true, while a curve fresh from a generator has it false; all other
  // keys must match as they are.
  lift->SetDownloaded(false);
  EXPECT_TRUE(curve->InfoRecord().IsEqual(&lift->InfoRecord()));
  ASSERT_EQ(curve->GetNoOfSetPoints(), 5);
  // At 10 m/s^2 the first 0.05 s cover 10 * 0.05^2 / 2 = 0.0125 m, the 12500 of the second
  // setpoint.
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(curve->GetRawData(i), lift->GetRawData(i)) << i;
}

TEST_F(CurveWizardTest, ACurveReadFromAFileIsNotCalculated) {
  ASSERT_TRUE(Check("FromFileTime", {"200"}));
  const auto curve = NewCurve();
  curve->SetYDimUUID(5);
  // The 17 stands for data already read: applying this generator must leave it alone, and the
  // curve is then recorded with the manual type 0x0101 and its 200 ms as 200000.
  curve->AddRawValue(17);
  curve->ApplyWizard(Wizard("FromFileTime"), 1, 1, 11, 4, 5, true);
  EXPECT_EQ(curve->GetRawData(0), 17);
  EXPECT_EQ(curve->GetWizardType(), 0x0101);
  EXPECT_EQ(curve->GetRawWizardPar(0), 200000);
}

}  // namespace
}  // namespace tav
