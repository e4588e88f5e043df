/*
 * Checks FormatFloat with pairs of picture and value, one parameterized test for all of them. The
 * table covers rounding, optional digits, thousands separators, exponents, quoted text, sections
 * by sign, and values that are not finite.
 */
#include "runtime/text/format_float.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tav {
namespace {

struct FormatFloatCase {
  std::string picture;
  double value;
  std::string expected;
};

class FormatFloatTest : public testing::TestWithParam<FormatFloatCase> {};

TEST_P(FormatFloatTest, Formats) {
  const FormatFloatCase& c = GetParam();
  EXPECT_EQ(FormatFloat(c.picture, c.value), c.expected) << c.picture << " " << c.value;
}

// A value that rounds to zero loses its sign: -0.004 in "0.00" is "0.00". Rounding can raise the
// exponent: 9.96 with one decimal becomes 10.0 and so "1.0E+1". Sections stand for positive,
// negative and zero, and the negative one writes no minus of its own: -1.26 gives "(1.3)".
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFloatTest,
    testing::Values(FormatFloatCase{"0.00", 1.5, "1.50"}, FormatFloatCase{"0.00", -0.004, "0.00"},
                    FormatFloatCase{"0.00", -2.346, "-2.35"},
                    FormatFloatCase{"0.00", 3e9, "3000000000.00"},
                    FormatFloatCase{"0.##", 2.5, "2.5"}, FormatFloatCase{"#.##", 0.25, ".25"},
                    FormatFloatCase{"000", 7, "007"}, FormatFloatCase{"#,##0", 1234567, "1,234,567"},
                    FormatFloatCase{"0.00E+00", 12345, "1.23E+04"},
                    FormatFloatCase{"0.0E-0", 0.00099, "9.9E-4"},
                    FormatFloatCase{"0.0E+0", 9.96, "1.0E+1"},
                    FormatFloatCase{"0 \"mm\"", 3, "3 mm"},
                    FormatFloatCase{"0.0;(0.0);zero", -1.26, "(1.3)"},
                    FormatFloatCase{"0.0;(0.0);zero", 0, "zero"},
                    FormatFloatCase{"0", std::nan(""), "NAN"},
                    FormatFloatCase{"0", -std::numeric_limits<double>::infinity(), "-INF"}));

}  // namespace
}  // namespace tav
