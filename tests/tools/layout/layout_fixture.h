#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/layout/context/pl_context.h"
#include "tools/layout/document/pl_document.h"
#include "tools/layout/elements/pl_text.h"
#include "ui/recording_canvas.h"

namespace tav::test {

// A document laid out on a recording canvas at 72 pixels per inch, mapped one layout unit to
// one pixel: a font's size in layout units is its height, so its characters are half as wide,
// its ascent 0.8 and its internal leading 0.1 of it. Font 0 is 100 units high (a character and
// a blank 50 wide, ascent 80), font 1 200 units.
class LayoutFixture : public testing::Test {
 protected:
  LayoutFixture();

  // Measures the fonts, then the box in them.
  void Arrange(TPLClipBox& box);
  // A free-standing text box of the inner width holding the marked-up text in font 0.
  TRef<TPLTextBox> TextBox(int32_t width, const std::string& text);
  void LayOut() { context.Layout(); }
  // The texts drawn, in order.
  std::vector<std::string> DrawnTexts() const;

  TRecordingCanvas canvas{72};
  TRef<TPLDocument> document = MakeRef<TPLDocument>();
  TPLContext context;
};

// The word of the box at the index.
TPLText& WordAt(const TPLClipBox& box, int32_t index);
// The elements of a box in words: "[word]", "<tab>", "<br>", "<box>", joined by blanks.
std::string Describe(const TPLClipBox& box);

}  // namespace tav::test
