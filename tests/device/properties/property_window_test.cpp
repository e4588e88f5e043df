// How the property inspector's window looks: white, with its picture, a close box only, above
// the other windows and never smaller than its contents need.
#include "device/properties/property_window.h"

#include <gtest/gtest.h>

#include "ui/application.h"

namespace tav {
namespace {

TEST(PropertyInspectorTest, TheWindowIsWhiteWithItsIconACloseBoxAndAMinimumSize) {
  TApplication application;
  TPropertyInspector inspector(nullptr);
  EXPECT_EQ(inspector.Color(), clWhite);
  EXPECT_EQ(inspector.Icon(), "document-properties");  // the shared image list's picture 114
  EXPECT_EQ(inspector.BorderIcons, biSystemMenu);
  EXPECT_TRUE(inspector.StayOnTop);
  EXPECT_EQ(inspector.MinWidth(), 325);
  EXPECT_EQ(inspector.MinHeight(), 244);
  EXPECT_EQ(inspector.Width(), 394);
  EXPECT_EQ(inspector.Height(), 252);
  inspector.UserResize(300, 200);
  EXPECT_EQ(inspector.Width(), 325);
  EXPECT_EQ(inspector.Height(), 244);
}

}  // namespace
}  // namespace tav
