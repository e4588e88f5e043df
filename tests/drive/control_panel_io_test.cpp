// Where the drive's IO lines lie in the control panel's IO words, by hardware type.
#include "drive/control_panel/control_panel_io.h"

#include <gtest/gtest.h>

#include <string>

namespace tav {
namespace {

// The count depends on the type and on the force mask flag: type 2 has 9 lines with the flag and
// none without it, while type 16 has its 12 lines without it. Types 0 and 5 give 0 even with the
// flag.
TEST(ControlPanelIOTest, LineCountsFollowTheHardwareType) {
  const struct {
    int64_t type;
    bool force_mask;
    int32_t count;
  } cases[] = {{2, true, 9},   {2, false, 0},  {4, true, 10}, {32, true, 10}, {33, false, 0},
               {16, false, 12}, {17, true, 12}, {0, true, 0},  {5, true, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(TControlPanelIO::LineCount(c.type, c.force_mask), c.count) << c.type;
  }
}

TEST(ControlPanelIOTest, LinesTakeTheirBitsAndWordsByType) {
  const struct {
    int64_t type;
    int32_t line;
    int64_t directions;
    const char* label;
    bool output;
    int32_t bit;
    std::string mask;
    std::string actual;
  } cases[] = {
      {2, 0, 0, "X4.11 ", false, 8, "6062", "6068"},
      {2, 8, 0, "X4.3", false, 0, "6062", "6068"},
      {2, 0, 0x100, "X4.11 ", true, 8, "6065", "6068"},
      {4, 0, 0, "X4.12 ", false, 9, "6062", "6068"},
      {16, 7, 0, "X14.5 ", true, 1, "6065", "6064"},
      {17, 2, 0, "X14.15", false, 2, "6062", "6061"},
      {2, 9, 0, "", false, -1, "", ""},
      {8, 0, 0, "", false, -1, "", ""},
  };
  for (const auto& c : cases) {
    const int32_t count = TControlPanelIO::LineCount(c.type, true);
    const TIOLine line = TControlPanelIO::Line(c.type, c.line, count, c.directions);
    EXPECT_EQ(line.Label, c.label) << c.type << " " << c.line;
    EXPECT_EQ(line.Output, c.output) << c.type << " " << c.line;
    EXPECT_EQ(line.Bit, c.bit) << c.type << " " << c.line;
    EXPECT_EQ(line.MaskKey, c.mask) << c.type << " " << c.line;
    EXPECT_EQ(line.ActualKey, c.actual) << c.type << " " << c.line;
  }
}

}  // namespace
}  // namespace tav
