/*
 * Checks how a rich edit keeps its fonts as runs of each line, a length with a font, and how
 * positions map to lines and columns. In the fixture "abc" has positions 0 to 2, its line end 3
 * and 4, "de" 5 and 6; the last line end counts too, which makes 9.
 */
#include "ui/controls/rich_edit.h"

#include <gtest/gtest.h>

#include <vector>

namespace tav {
namespace {

const TFont kRed{"", 0, clRed, 0};
const TFont kBlue{"", 0, clBlue, 0};
const TFont kBold{"", 0, clBlue, fsBold};

class RichEditTest : public testing::Test {
 protected:
  // Lines "abc" (red) and "de" (blue); positions count CR LF as two.
  RichEditTest() {
    rich_.SelAttributes = kRed;
    rich_.Lines().Add("abc");
    rich_.SelAttributes = kBlue;
    rich_.Lines().Add("de");
  }

  TRichEdit rich_{nullptr};
};

TEST_F(RichEditTest, LinesTakeTheAttributesTheyWereAddedWith) {
  EXPECT_EQ(rich_.Runs(0), (std::vector<TTextRun>{{3, kRed}}));
  EXPECT_EQ(rich_.Runs(1), (std::vector<TTextRun>{{2, kBlue}}));
  EXPECT_EQ(rich_.TextLength(), 9);
  EXPECT_EQ(rich_.LineStart(1), 5);
  EXPECT_EQ(rich_.LineOf(4), 0);  // inside the line end
  // Between CR and LF the column stays at the line's length.
  EXPECT_EQ(rich_.ColumnOf(4), 3);
  EXPECT_EQ(rich_.Attributes(6), kBlue);
}

TEST_F(RichEditTest, ARangeTakesAFontAcrossLinesAndTheRestKeepsTheirs) {
  rich_.SetAttributes(1, 5, kBold);  // "bc", the line end, "d"
  EXPECT_EQ(rich_.Runs(0), (std::vector<TTextRun>{{1, kRed}, {2, kBold}}));
  EXPECT_EQ(rich_.Runs(1), (std::vector<TTextRun>{{1, kBold}, {1, kBlue}}));
  rich_.SetAttributes(0, 3, kRed);
  EXPECT_EQ(rich_.Runs(0), (std::vector<TTextRun>{{3, kRed}}));  // joined again
}

TEST_F(RichEditTest, AChangedLineKeepsItsRunsAndWhatItGainedTakesTheCurrentAttributes) {
  rich_.SelAttributes = kBold;
  rich_.Lines().SetString(0, "abcXY");
  EXPECT_EQ(rich_.Runs(0), (std::vector<TTextRun>{{3, kRed}, {2, kBold}}));
  rich_.Lines().SetString(0, "ab");
  EXPECT_EQ(rich_.Runs(0), (std::vector<TTextRun>{{2, kRed}}));
  rich_.Lines().SetString(0, "");
  // An emptied line keeps one run of length 0, and with it its font.
  EXPECT_EQ(rich_.Runs(0), (std::vector<TTextRun>{{0, kRed}}));
  EXPECT_EQ(rich_.TextLength(), 6);
}

TEST_F(RichEditTest, TheSelectionStaysOnItsCharactersWhileCodeEditsBeforeIt) {
  rich_.SetSelection(6, 1);  // "e"
  // One more character moves "e" from 6 to 7; deleting the line takes away 4 + 2 positions,
  // leaving 1.
  rich_.Lines().SetString(0, "abcd");
  EXPECT_EQ(rich_.SelStart(), 7);
  EXPECT_EQ(rich_.SelLength(), 1);
  rich_.Lines().Delete(0);
  EXPECT_EQ(rich_.SelStart(), 1);
  rich_.Lines().Add("f");  // after it: no move
  EXPECT_EQ(rich_.Caret(), 2);
  rich_.SetCaretLine(1);
  EXPECT_EQ(rich_.SelLength(), 0);
  // "f" starts after "de" and its line end: 2 + 2.
  EXPECT_EQ(rich_.Caret(), 4);
}

}  // namespace
}  // namespace tav
