// Where a window goes on the screen: a dialog over the middle of its window, a tool window beside
// it, none beyond the work area.
#include <gtest/gtest.h>

#include "ui/window_place.h"

namespace tav {
namespace {

constexpr TRect kWorkArea{0, 30, 1366, 768};  // below a panel

TRect At(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

TEST(WindowPlaceTest, AWindowLargerThanTheWorkAreaShrinksToItAndMovesIntoIt) {
  EXPECT_EQ(FitInto(At(-40, 500, 1850, 900), kWorkArea), kWorkArea);
  EXPECT_EQ(FitInto(At(1200, 700, 400, 300), kWorkArea), At(966, 468, 400, 300));
  EXPECT_EQ(FitInto(At(100, 100, 400, 300), kWorkArea), At(100, 100, 400, 300));  // in it
}

TEST(WindowPlaceTest, ADialogShowsInTheMiddleOfItsWindowAndInsideTheWorkArea) {
  const TRect window = At(200, 100, 900, 600);
  EXPECT_EQ(CentredOn(At(0, 0, 300, 200), window, kWorkArea), At(500, 300, 300, 200));
  // Its window near the edge: the dialog stays on the screen.
  EXPECT_EQ(CentredOn(At(0, 0, 500, 400), At(1100, 500, 300, 200), kWorkArea),
            At(866, 368, 500, 400));
}

struct BesideCase {
  TRect anchor;
  TRect placed;
};

class WindowBesideTest : public testing::TestWithParam<BesideCase> {};

// A tool window of 400 x 500 beside its window: right of it where there is room, else left,
// else over it at the screen's right edge; level with the window's top.
TEST_P(WindowBesideTest, AToolWindowShowsBesideItsWindow) {
  EXPECT_EQ(Beside(At(0, 0, 400, 500), GetParam().anchor, kWorkArea), GetParam().placed);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, WindowBesideTest,
    testing::Values(BesideCase{At(0, 60, 900, 600), At(900, 60, 400, 500)},
                    BesideCase{At(460, 60, 900, 600), At(60, 60, 400, 500)},
                    BesideCase{At(233, 84, 900, 600), At(966, 84, 400, 500)},
                    BesideCase{At(0, 400, 900, 360), At(900, 268, 400, 500)}));  // kept above

}  // namespace
}  // namespace tav
