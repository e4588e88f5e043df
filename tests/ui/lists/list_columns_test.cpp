// The widths at which the columns of a list show, and the hints of the cells they cut, on the
// null back end.
#include "ui/lists/list_columns.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "ui/lists/exp_list_view.h"
#include "ui/lists/list_view.h"

namespace tav {
namespace {

constexpr int kFit = TListColumn::kFitWidth;

struct WidthsCase {
  const char* name;
  std::vector<int> set;                     // the width set for each column
  std::map<std::pair<int, int>, int> need;  // (row, column) -> width; 0 where not given
  int rows;
  int rows_width;
  std::vector<int> shown;
  double text_scale = 1.0;
};

class ShownColumnWidthsTest : public testing::TestWithParam<WidthsCase> {};

TEST_P(ShownColumnWidthsTest, FollowTheRule) {
  const WidthsCase& c = GetParam();
  std::vector<TListColumn> columns;
  for (int width : c.set) columns.push_back({"", width, taLeftJustify});
  const auto need = [&c](int row, int column) {
    const auto found = c.need.find({row, column});
    return found == c.need.end() ? 0 : found->second;
  };
  EXPECT_EQ(ShownColumnWidths(columns, c.rows, need, c.rows_width, c.text_scale), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownColumnWidthsTest,
    testing::Values(
        WidthsCase{"ASetWidthStaysWhateverTheCellsNeed", {100, 60}, {{{0, 0}, 300}}, 1, 900,
                   {100, 60}},
        WidthsCase{"ASetWidthIsNeverNarrowerThanTheCaption", {40}, {{{-1, 0}, 55}}, 0, 0, {55}},
        WidthsCase{"ZeroHidesTheColumnAndItsCaption", {0, 50}, {{{-1, 0}, 55}}, 0, 0, {0, 50}},
        WidthsCase{"AFitColumnTakesItsWidestCellOrCaption",
                   {kFit, 50},
                   {{{-1, 0}, 30}, {{0, 0}, 70}, {{1, 0}, 90}, {{2, 0}, 500}},
                   2,
                   0,
                   {90, 50}},
        WidthsCase{"AFitColumnStopsAtTheCap", {kFit, 50}, {{{0, 0}, 900}}, 1, 0,
                   {kMaxFitColumnWidth, 50}},
        WidthsCase{"ACaptionWiderThanTheCapShowsWhole", {kFit, 50}, {{{-1, 0}, 450}}, 0, 0,
                   {450, 50}},
        WidthsCase{"TheLastFitColumnTakesTheRoomTheOthersLeave",
                   {100, kFit, kFit},
                   {{{0, 1}, 60}, {{0, 2}, 40}},
                   1,
                   500,
                   {100, 60, 340}},
        WidthsCase{"ALastFitColumnWiderThanTheRoomKeepsItsWidth", {100, kFit}, {{{0, 1}, 300}},
                   1, 250, {100, 300}},
        WidthsCase{"ALastColumnOfSetWidthDoesNotStretch", {kFit, 80}, {{{0, 0}, 60}}, 1, 500,
                   {60, 80}},
        WidthsCase{"LargerTextsWidenTheSetWidthsAndTheCap",
                   {100, kFit},
                   {{{0, 1}, 900}},
                   1,
                   0,
                   {150, kMaxFitColumnWidth * 3 / 2},
                   1.5}),
    [](const testing::TestParamInfo<WidthsCase>& widths) { return std::string(widths.param.name); });

// The null back end measures by the fixed font model of its canvas: at the default font, every
// character is 6 pixels wide, a cell has a margin of 4 each side.
int Measured(const std::string& text) { return 6 * static_cast<int>(text.size()) + 8; }

class ListViewColumnsTest : public testing::Test {
 protected:
  ListViewColumnsTest() { list_.SetBounds(0, 0, 300, 150); }
  TListItem* AddRow(const std::string& caption, const std::string& value) {
    TListItem* row = list_.Add();
    row->SetCaption(caption);
    row->AddSubItem(value);
    return row;
  }
  TExpListView list_{nullptr};
};

// A column without a width fits its rows: a row that changes widens it where it needs more, the
// rows shown anew fit it again.
TEST_F(ListViewColumnsTest, AColumnWithoutWidthFitsItsRowsAndTheLastFillsTheList) {
  list_.AddColumn("Name", kFit);
  list_.AddColumn("Value", kFit);
  AddRow("Speed", "12");
  EXPECT_EQ(list_.ShownWidth(0), Measured("Speed"));
  AddRow("Acceleration", "1000");
  EXPECT_EQ(list_.ShownWidth(0), Measured("Acceleration"));
  EXPECT_EQ(list_.ShownWidth(1), 300 - Measured("Acceleration"));
  EXPECT_EQ(list_.ItemRect(1, 1)->Left, Measured("Acceleration"));
  list_.SetBounds(0, 0, 400, 150);
  EXPECT_EQ(list_.ShownWidth(1), 400 - Measured("Acceleration"));
  list_.Item(1)->SetCaption("Acc");  // a changed value does not make the column jump
  EXPECT_EQ(list_.ShownWidth(0), Measured("Acceleration"));
  list_.BeginUpdate();
  list_.EndUpdate();  // the rows shown anew
  EXPECT_EQ(list_.ShownWidth(0), Measured("Speed"));
  list_.Clear();
  EXPECT_EQ(list_.ShownWidth(0), Measured("Name"));
}

TEST_F(ListViewColumnsTest, ACellCutByItsColumnOrTheListsEdgeHintsItsWholeText) {
  list_.AddColumn("Name", 60);
  list_.AddColumn("Value", 280);
  AddRow("Max speed of the axis", "12.5 mm/s");
  AddRow("Mode", std::string(50, 'x'));
  EXPECT_EQ(list_.CellHint(0, 0), "Max speed of the axis");
  EXPECT_EQ(list_.CellHint(0, 1), "");  // whole within the list's width
  EXPECT_EQ(list_.CellHint(1, 0), "");
  EXPECT_EQ(list_.CellHint(1, 1), std::string(50, 'x'));  // past the list's right edge
  EXPECT_EQ(list_.CellHint(2, 0), "");
  list_.SetColumnWidth(0, 200);
  EXPECT_EQ(list_.CellHint(0, 0), "");
}

TEST_F(ListViewColumnsTest, AColumnTheUserDraggedKeepsItsWidthAndTellsTheEnd) {
  list_.AddColumn("Name", kFit);
  list_.AddColumn("Value", 100);
  AddRow("Speed", "12");
  int ended = -1;
  list_.OnEndColumnResize = [&ended](TComponent&, int, int width) { ended = width; };
  list_.UserColumnTrack(ctBeginTrack, 0, list_.ShownWidth(0));
  list_.UserColumnTrack(ctEndTrack, 0, 150);
  EXPECT_EQ(ended, 150);
  AddRow("Acceleration of the axis", "1000");
  EXPECT_EQ(list_.ShownWidth(0), 150);
  EXPECT_EQ(list_.Column(0).Width, 150);
}

}  // namespace
}  // namespace tav
