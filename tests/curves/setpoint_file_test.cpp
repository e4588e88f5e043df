/*
 * Checks how setpoint lists travel between a text file and a curve's raw integer values. Reading
 * goes through a string stream where only the parsing matters, and through a file on disk where
 * writing, reading back or a missing file is tested. The unit and the metric or imperial system
 * decide the scale, so a file has to be read with the system it was written in to give the same
 * raw values.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "curves/data/curve_units.h"
#include "curves/data/setpoint_file.h"
#include "data/units/device_unit.h"
#include "script/paths/program_path.h"
#include "tests/curves/curve_fixture.h"

namespace tav {
namespace {

class SetpointFileTest : public test::CurveFixture {
 protected:
  // In metric, one unit of text is 1000 raw steps here: "1" reads as 1000 and "-2E-3" as -2.
  const TDeviceUnit& Position() const { return RequireUnit(&Units(), 5); }
  std::vector<int64_t> Read(const std::string& text) const {
    std::istringstream stream(text);
    return ReadSetpoints(stream, Position(), usMetric);
  }
};

TEST_F(SetpointFileTest, AFileWrittenInMetricHoldsMillimetresAndReadsBackTheRawValues) {
  const auto curve = Lift();
  // Raw -1 is the smallest step below zero. It must come out as "-0.001", neither rounded away nor
  // written with an exponent.
  curve->SetRawData(0, -1);
  const std::string file = ProgramPath(folder_.Path("lift.csv"));
  WriteSetpointFile(file, *curve, usMetric);
  EXPECT_EQ(folder_.ReadFile("lift.csv"), "-0.001\r\n12.5\r\n50\r\n87.5\r\n100\r\n");
  EXPECT_EQ(ReadSetpointFile(file, Position(), usMetric),
            (std::vector<int64_t>{-1, 12500, 50000, 87500, 100000}));
  // Only the way back is checked for imperial: the digits written must be enough for rounding to
  // return the same raw integers.
  WriteSetpointFile(file, *curve, usImperial);
  EXPECT_EQ(ReadSetpointFile(file, Position(), usImperial),
            (std::vector<int64_t>{-1, 12500, 50000, 87500, 100000}));
}

TEST_F(SetpointFileTest, EveryLineEndEndsOneLine) {
  struct Case {
    std::string text;
    std::vector<int64_t> setpoints;
  };
  // "\r\n" has to count as one end, since an empty line between the two characters would be
  // refused as no number. An end after the last number opens no further line, and blanks around a
  // number are dropped.
  const Case cases[] = {
      {"", {}},
      {"1", {1000}},
      {"1\r\n2\r\n", {1000, 2000}},
      {"1\n2\n", {1000, 2000}},
      {"1\r2\r", {1000, 2000}},
      {"1\r\n2\n3\r4", {1000, 2000, 3000, 4000}},
      {" 1.5 \r\n-2E-3", {1500, -2}},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.setpoints) << c.text;
}

TEST_F(SetpointFileTest, AnEmptyLineOrAnotherTextIsNoNumber) {
  EXPECT_EQ(ErrorOf([&] { Read("1\r\n\r\n2\r\n"); }), "'' is not a valid floating point value");
  EXPECT_EQ(ErrorOf([&] { Read("1;2\r\n"); }), "'1;2' is not a valid floating point value");
  EXPECT_EQ(ErrorOf([&] { Read("1,5\r\n"); }), "'1,5' is not a valid floating point value");
}

TEST_F(SetpointFileTest, AtMost16001SetpointsAreRead) {
  std::string text;
  // Each of the 16001 lines is already ended, so the "1" appended below becomes setpoint 16002 and
  // not another digit of the last one.
  for (int i = 0; i < 16001; ++i) text += std::to_string(i % 7) + "\r\n";
  EXPECT_EQ(Read(text).size(), 16001u);
  EXPECT_EQ(ErrorOf([&] { Read(text + "1"); }),
            "The list you want to import has more than 16001 setpoints!");
}

TEST_F(SetpointFileTest, AMissingFileRaisesNamingIt) {
  const std::string file = ProgramPath(folder_.Path("none.csv"));
  EXPECT_EQ(ErrorOf([&] { ReadSetpointFile(file, Position(), usMetric); }),
            "Cannot open file \"" + file + "\". No such file or directory");
}

}  // namespace
}  // namespace tav
