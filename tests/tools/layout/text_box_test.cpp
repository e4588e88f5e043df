/*
 * Checks how a text box splits marked-up text into elements and how it flows them into lines. The
 * markup tests need no layout and compare the elements as described in words. The flow tests
 * measure a box, either alone through Arrange() or inside the document through LayOut(), and
 * compare exact positions that follow from the fixture's fixed character sizes.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/layout/layout_fixture.h"
#include "tools/layout/elements/pl_text_box.h"

namespace tav::test {
namespace {

struct TMarkupCase {
  std::string text;
  std::string elements;
};

class AddTextTest : public testing::TestWithParam<TMarkupCase> {};

TEST_P(AddTextTest, SplitsWordsTabsAndBreaks) {
  auto box = MakeRef<TPLTextBox>();
  box->AddText(GetParam().text);
  EXPECT_EQ(Describe(*box), GetParam().elements);
}

// Blanks separate words and do not become elements. An unknown escape such as "\q" vanishes with
// its letter, and so does a backslash at the end. A carriage return or the escape "\n" makes a
// break, while a real line feed stays inside the word. A word is cut at 255 characters: of 300,
// the last 45 are dropped and do not start a new word.
INSTANTIATE_TEST_SUITE_P(
    Markup, AddTextTest,
    testing::Values(TMarkupCase{"a  b", "[a] [b]"}, TMarkupCase{"a\\_b", "[a b]"},
                    TMarkupCase{"a\\\\b", "[a\\b]"}, TMarkupCase{"x\\q", "[x]"},
                    TMarkupCase{"a\\nb", "[a] <br> [b]"}, TMarkupCase{"", ""},
                    TMarkupCase{"a\tb", "[a] <tab> [b]"}, TMarkupCase{"a\\tb", "[a] <tab> [b]"},
                    TMarkupCase{"a\rb", "[a] <br> [b]"}, TMarkupCase{"a\nb", "[a\nb]"},
                    TMarkupCase{" a\\", "[a]"}, TMarkupCase{"\r\r", "<br> <br>"},
                    TMarkupCase{std::string(300, 'x') + " y",
                                "[" + std::string(255, 'x') + "] [y]"}));

// The font index is copied into a word when it is added, so changing the box's font affects later
// words alone. AddWord() does not split at blanks, unlike AddText().
TEST(TextBoxTest, WordsKeepTheFontOfWhenTheyWereAdded) {
  auto box = MakeRef<TPLTextBox>();
  box->AddText("plain");
  box->FontIndex = 1;
  box->AddWord("bold words");
  ASSERT_EQ(Describe(*box), "[plain] [bold words]");
  EXPECT_EQ(WordAt(*box, 0).FontIndex, 0);
  EXPECT_EQ(WordAt(*box, 1).FontIndex, 1);
  EXPECT_EQ(WordAt(*box, 1).VertAnchor, 3);
}

// Line flow with font 0: a character and a blank 50 wide, a line 100 high.
class LineFlowTest : public LayoutFixture {};

// In "a b" the second word starts at 50 + 50 = 100 and ends at 150. Width 150 still holds it; at
// 149 it moves to the start of the next line and the content grows from 100 to 200.
TEST_F(LineFlowTest, ARightEdgeAtTheInnerWidthStaysOneUnitMoreWraps) {
  struct TCase {
    int32_t width;
    TPoint second_word;
  };
  for (const TCase& c : {TCase{150, {100, 0}}, TCase{149, {0, 100}}}) {
    auto box = TextBox(c.width, "a b");
    Arrange(*box);
    EXPECT_EQ((TPoint{WordAt(*box, 1).Left, WordAt(*box, 1).Top}), c.second_word) << c.width;
    EXPECT_EQ(box->ContentHeight, c.second_word.Y + 100) << c.width;
  }
}

// "abc" is 150 wide in a box of 100. It stays on the first line, since wrapping would gain nothing
// and leave an empty line above it. The break behind it ends that same line, so the height is 200
// and not 300.
TEST_F(LineFlowTest, AWordWiderThanTheBoxStandsAloneAndABreakAfterItAddsNoHeight) {
  auto alone = TextBox(100, "abc d");
  Arrange(*alone);
  EXPECT_EQ((TPoint{WordAt(*alone, 0).Left, WordAt(*alone, 0).Top}), (TPoint{0, 0}));
  EXPECT_EQ((TPoint{WordAt(*alone, 1).Left, WordAt(*alone, 1).Top}), (TPoint{0, 100}));

  auto broken = TextBox(100, "abc\rd");
  Arrange(*broken);
  EXPECT_EQ(WordAt(*broken, 2).Top, 100);
  EXPECT_EQ(broken->ContentHeight, 200);
}

// A tab moves on even from an exact multiple: 0 goes to 500, 500 to 1000 and 1001 to 1500. The
// spacer of width x sets where the tab begins, and the word behind it is element 2.
TEST_F(LineFlowTest, BodyTabsGoToTheNextMultipleOfTheTabWidthOthersDoNothing) {
  for (const int32_t x : {0, 500, 1001}) {
    auto spacer = MakeRef<TPLTextBox>();
    spacer->Width = x;
    TPLFlowBox& body = document->GetBody();
    body.Clear();
    body.AddBox(*spacer);
    body.AddTabs(1);
    body.AddText("a");
    TPLTextBox& header = document->Header();
    header.Clear();
    header.AddBox(*spacer);
    header.AddTabs(1);
    header.AddText("a");
    LayOut();
    EXPECT_EQ(WordAt(body, 2).Left, (x / 500 + 1) * 500) << x;
    EXPECT_EQ(WordAt(header, 2).Left, x) << x;
  }
}

// The word "ab" is 100 wide in 201, which leaves 101 free. Alignment 2 shifts by all of it,
// alignment 1 by half, rounded down to 50.
TEST_F(LineFlowTest, AlignmentShiftsByTheFreeSpace) {
  struct TCase {
    uint8_t alignment;
    int32_t left;
  };
  for (const TCase& c : {TCase{0, 0}, TCase{1, 50}, TCase{2, 101}}) {
    auto box = TextBox(201, "ab");
    box->Alignment = c.alignment;
    Arrange(*box);
    EXPECT_EQ(WordAt(*box, 0).Left, c.left) << int{c.alignment};
  }
}

TEST_F(LineFlowTest, AnInvisibleBoxTakesNoRoomAndDrawsNothing) {
  auto hidden = TextBox(500, "hidden");
  hidden->SetVisible(false);
  TPLFlowBox& body = document->GetBody();
  body.AddText("a");
  body.AddBox(*hidden);
  body.AddText("b");
  LayOut();
  // "b" stands where it would without the box: 50 for "a" and 50 for a blank. The hidden box still
  // counts as element 1.
  EXPECT_EQ(WordAt(body, 2).Left, 100);
  EXPECT_EQ(hidden->GetInnerWidth(), 0);
  context.Draw();
  EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"a", "b"}));
}

// The ascents are 160 and 80, so the small word moves down by 80 to share the baseline. It then
// ends at 180, within the big word's 200, so the line gets no taller.
TEST_F(LineFlowTest, WordsOfTwoFontsShareTheBaselineOfTheTallest) {
  auto box = TextBox(1000, "small");
  box->FontIndex = 1;
  box->AddText("big");
  Arrange(*box);
  EXPECT_EQ(WordAt(*box, 1).Top, 0);
  EXPECT_EQ(WordAt(*box, 0).Top, 160 - 80);
  EXPECT_EQ(box->ContentHeight, 200);
}

TEST_F(LineFlowTest, NestedBoxesWithBordersTakeTheirContentHeightAndDrawTheirLines) {
  document->AddPen(0);
  document->AddPen(10);
  auto cell = TextBox(300, "a\rb");
  cell->AutoHeight = true;
  TPLBorder& border = cell->GetBorder();
  border.TopSpace = border.BottomSpace = 20;
  border.SetLines(1, 1, 1, 1);
  document->GetBody().AddBox(*cell);
  LayOut();
  // Two lines of 100 plus 20 above and 20 below. AutoHeight is what makes the box take this
  // height.
  EXPECT_EQ(cell->Height, 240);
  context.Draw();
  int lines = 0;
  for (const auto& record : canvas.Records()) {
    if (record.Kind != TRecordingCanvas::rkLine) continue;
    ++lines;
    EXPECT_EQ(record.Pen.Width, 10);
  }
  EXPECT_EQ(lines, 4);
}

}  // namespace
}  // namespace tav::test
