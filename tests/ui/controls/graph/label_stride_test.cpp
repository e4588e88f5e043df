// Every how many ticks a chart shows a label, so that its labels do not touch.
#include <gtest/gtest.h>

#include "ui/controls/graph/label_stride.h"

namespace tav {
namespace {

struct StrideCase {
  int pitch;
  int room;
  int stride;
};

class LabelStrideTest : public testing::TestWithParam<StrideCase> {};

TEST_P(LabelStrideTest, TheLeastOfOneTwoFiveTimesAPowerOfTenThatHoldsALabel) {
  EXPECT_EQ(LabelStride(GetParam().pitch, GetParam().room), GetParam().stride);
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelStrideTest,
                         testing::Values(StrideCase{50, 40, 1}, StrideCase{50, 50, 1},
                                         StrideCase{50, 51, 2},    // "0.0099" at 150 %
                                         StrideCase{50, 120, 5},   // not 3
                                         StrideCase{30, 400, 20},  // 14 would do: 20
                                         StrideCase{0, 40, 1}));   // a single tick

}  // namespace
}  // namespace tav
