// Where a window goes on the screen: over the middle or in the corner of the window it was opened
// from, none beyond the work area.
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

TEST(WindowPlaceTest, AWindowShowsInTheMiddleOfItsWindowAndInsideTheWorkArea) {
  const TRect window = At(200, 100, 900, 600);
  EXPECT_EQ(CentredOn(At(0, 0, 300, 200), window, kWorkArea), At(500, 300, 300, 200));
  // Its window near the edge: the window stays on the screen.
  EXPECT_EQ(CentredOn(At(0, 0, 500, 400), At(1100, 500, 300, 200), kWorkArea),
            At(866, 368, 500, 400));
}

TEST(WindowPlaceTest, AWindowInTheCornerShowsAtTheBottomRightOfItsWindowAndInsideTheWorkArea) {
  EXPECT_EQ(InCornerOf(At(0, 0, 300, 200), At(200, 100, 900, 600), kWorkArea),
            At(800, 500, 300, 200));
  // Its window filling the work area, or reaching beyond it.
  EXPECT_EQ(InCornerOf(At(0, 0, 300, 200), kWorkArea, kWorkArea), At(1066, 568, 300, 200));
  EXPECT_EQ(InCornerOf(At(0, 0, 300, 200), At(600, 400, 900, 600), kWorkArea),
            At(1066, 568, 300, 200));
}

}  // namespace
}  // namespace tav
