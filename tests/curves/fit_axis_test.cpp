// The Y axis that the curve window fits to a curve.
#include "curves/forms/fit_axis.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

struct FitCase {
  double max;
  double min;
  int divisions;
  double div_value;
  double origin;
};

TEST(FitAxisTest, FitsRangesAndFlatLines) {
  const FitCase cases[] = {
      {17.9, -3.2, 4, 6, -4},       // wide: whole divisions, the origin below the minimum
      {-5.2, -10.2, 4, 2, -11},     // the cut origin not below the minimum: one lower
      {2, 0, 4, 0.55, -0.1},        // narrow: 110 % of the range, 5 % room
      {5, 5, 4, 1, 3},              // flat: divisions of 1 around it
      {0.5, 0.5, 4, 0.5, -0.5},     // flat within 1: divisions of its size
      {-0.5, -0.5, 4, 0.5, -1.5},   // also below zero: the axis runs forwards
      {0, 0, 4, 1, -2},
  };
  for (const FitCase& c : cases) {
    const TAxisFit fit = FitAxis(c.max, c.min, c.divisions);
    EXPECT_DOUBLE_EQ(fit.DivValue, c.div_value) << c.max << " " << c.min;
    EXPECT_DOUBLE_EQ(fit.Origin, c.origin) << c.max << " " << c.min;
  }
}

}  // namespace
}  // namespace tav
