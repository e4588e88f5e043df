/*
 * Checks how ExpandMessageCaption replaces the "#...#" marks of a caption by the attached values,
 * and how it drops and counts the marks it cannot read.
 */
#include "drive/messages/message_caption.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

TEST(MessageCaptionTest, PlaceholdersTakeTheAttachedValues) {
  // Unit 1 turns 255 into "25.00 mm", as the integer division drops the 5. The empty answer for
  // other units means "unknown", and the caption then shows the plain decimal value.
  const TScaledText scaled = [](int32_t uuid, int64_t value) -> std::string {
    return uuid == 1 ? std::to_string(value / 10) + ".00 mm" : "";
  };
  const struct {
    const char* caption;
    const char* text;
    int malformed;
  } cases[] = {
      {"Plain text", "Plain text", 0},
      {"#0,0,HEX,a,b# reached", "$00FF reached", 0},
      {"#1,0,DEC,a#", "-3", 0},
      {"#0,0,hex,a# word", " word", 0},          // format words count letter case
      {"Short #0,0,DEC# three", "Short  three", 0},  // three fields: no format word
      {"At #0,0,SCALED,1#", "At 25.00 mm", 0},
      {"At #0,0,SCALED,9#", "At 255", 0},  // no such unit: decimal
      {"Bad #x,0,DEC,a# index", "Bad  index", 1},
      {"Outside #2,0,DEC,a#", "Outside ", 1},
      {"Open # end", "Open ", 1},  // no closing "#": the index is empty
      {"#0,y,DEC,a#", "", 1},
  };
  for (const auto& c : cases) {
    int32_t malformed = 0;
    EXPECT_EQ(ExpandMessageCaption(c.caption, {255, -3}, scaled, malformed), c.text) << c.caption;
    EXPECT_EQ(malformed, c.malformed) << c.caption;
  }
}

}  // namespace
}  // namespace tav
