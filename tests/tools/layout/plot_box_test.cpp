/*
 * Checks the geometry, ticks, labels and graphs of a plot box through the lines and texts it
 * draws. Each test sets up the axes, lays out and draws, mostly through Draw(), and then reads the
 * canvas records or the grid. Graphs pull their points through callbacks while they are drawn, so
 * the test data must still exist then. Many tests hide labels, which lets the grid fill the box
 * and makes positions simple to work out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/tools/layout/layout_fixture.h"
#include "tools/layout/plot/pl_plot_box.h"

namespace tav::test {
namespace {

// A plot box of 5000 x 3000 units alone in the body; its axes use font 0 (a gap of 50, a label
// of eight digits 400 wide and 100 high).
class PlotBoxTest : public LayoutFixture {
 protected:
  PlotBoxTest() {
    document->AddPen(0);
    document->AddPen(0);
    box->Width = 5000;
    box->Height = 3000;
    document->GetBody().AddBox(*box);
  }
  // Lays out and draws; the records of the drawing.
  const std::vector<TRecordingCanvas::TRecord>& Draw() {
    LayOut();
    // Drops the records of earlier drawings, so that counts and "last line" refer to this one. The
    // returned reference is to the canvas's live list and changes with the next Draw().
    canvas.Clear();
    context.Draw();
    return canvas.Records();
  }
  const TRecordingCanvas::TRecord& LastLine() const {
    // Searches from the end because texts may follow the last line. Finding none throws, which
    // fails the test instead of returning a reference to nothing.
    for (auto record = canvas.Records().rbegin(); record != canvas.Records().rend(); ++record) {
      if (record->Kind == TRecordingCanvas::rkLine) return *record;
    }
    throw std::runtime_error("no line");
  }
  int Lines() const {
    int lines = 0;
    for (const auto& record : canvas.Records()) lines += record.Kind == TRecordingCanvas::rkLine;
    return lines;
  }
  // A graph of the points, in the box's grid.
  TPLPlotGraph& Graph(std::vector<std::pair<double, double>> points) {
    TPLPlotGraph& graph = box->AddGraph();
    // The points are captured by value, since the callback runs during a later Draw(), when the
    // parameter is gone. Resetting next_ here lets the same graph be drawn again from its start.
    graph.OnFirstPoint = [this, points](TPLPlotGraph&, double& x, double& y, bool& done) {
      next_ = 0;
      done = points.empty();
      if (!done) std::tie(x, y) = points[next_++];
    };
    graph.OnNextPoint = [this, points](TPLPlotGraph&, double& x, double& y, bool& done) {
      // When the points are used up, done is set and x and y stay untouched. An empty list is
      // already done at the first point.
      done = next_ >= points.size();
      if (!done) std::tie(x, y) = points[next_++];
    };
    return graph;
  }

  TRef<TPLPlotBox> box = MakeRef<TPLPlotBox>();
  // Shared by the graphs made with Graph(), so one graph's points must be read to the end before
  // another graph starts.
  size_t next_ = 0;
};

// The sums give a grid of 4350 x 2600 at (450, 150). The axes start at its lower left corner, and
// 150 + 2600 = 2750 is the same height as 3000 - 250.
TEST_F(PlotBoxTest, DefaultAxesReserveRoomForTheirLabels) {
  LayOut();
  const TPLPlotGrid& grid = box->Grid();
  EXPECT_EQ(grid.Left, 400 + 50);
  EXPECT_EQ(grid.Top, 3 * 50);
  EXPECT_EQ(grid.Width, 5000 - 450 - 200);
  EXPECT_EQ(grid.Height, 3000 - 150 - 5 * 50);
  EXPECT_EQ(box->FirstYAxis().OriginX(), 450);
  EXPECT_EQ(box->FirstYAxis().OriginY(), 3000 - 250);
  EXPECT_EQ(box->FirstXAxis().LengthX(), grid.Width);
}

TEST_F(PlotBoxTest, HiddenLabelsReserveNothingAndDrawNoText) {
  for (const TRef<TPLPlotAxis>& axis : box->Axes()) {
    axis->ShowLabels = false;
    // A title is set to show that ShowLabels hides it together with the labels.
    axis->Title = "Time";
  }
  Draw();
  EXPECT_EQ((TPoint{box->Grid().Left, box->Grid().Top}), (TPoint{0, 0}));
  EXPECT_EQ(box->Grid().Width, 5000);
  EXPECT_TRUE(DrawnTexts().empty());
}

// A step of 0 becomes the absolute span, and ticks fall on its multiples, not on the start. The
// range 5 to 15 thus has one tick at 10, and -25 to -15 has one at -20. A negative span still
// gives its labels in rising order.
TEST_F(PlotBoxTest, ATickStepOfZeroTicksAtMultiplesOfTheSpan) {
  struct TCase {
    double start;
    double span;
    std::vector<std::string> labels;
  };
  for (const TCase& c : {TCase{0, 10, {"0", "10"}}, TCase{5, 10, {"10"}},
                         TCase{-25, 10, {"-20"}}, TCase{10, -10, {"0", "10"}}}) {
    TPLPlotAxis& x_axis = box->FirstXAxis();
    x_axis.Start = c.start;
    x_axis.Span = c.span;
    // The layout writes the step it derived back into the axis, so it has to be zeroed again for
    // each case.
    x_axis.TickStep = 0;
    box->FirstYAxis().ShowLabels = false;
    Draw();
    EXPECT_EQ(DrawnTexts(), c.labels) << c.start << " " << c.span;
    EXPECT_EQ(x_axis.TickStep, std::abs(c.span));
  }
}

TEST_F(PlotBoxTest, LabelsShowFourSignificantDigits) {
  TPLPlotAxis& x_axis = box->FirstXAxis();
  x_axis.Span = 10;
  x_axis.TickStep = 2.5;
  box->FirstYAxis().ShowLabels = false;
  Draw();
  EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"0", "2.5", "5", "7.5", "10"}));
  // Moves the ticks by a tiny amount, as rounding might. The first label must still read "0" and
  // not "1E-12".
  x_axis.TickOrigin = 1e-12;
  Draw();
  EXPECT_EQ(DrawnTexts().front(), "0");
  EXPECT_EQ(TPLPlotAxis::FormatLabel(123456), "1.235E+05");
  EXPECT_EQ(TPLPlotAxis::FormatLabel(0.00001), "1E-05");
}

TEST_F(PlotBoxTest, LabelsAndTitleStandBesideTheirAxis) {
  TPLPlotAxis& y_axis = box->FirstYAxis();
  y_axis.Span = 10;
  y_axis.TickStep = 10;
  y_axis.Title = "mm";
  box->FirstXAxis().ShowLabels = false;
  Draw();
  const int32_t top = document->GetBody().Top;
  const int32_t left = document->GetBody().Left;
  std::vector<TRect> texts;
  for (const auto& record : canvas.Records()) {
    if (record.Kind == TRecordingCanvas::rkText) texts.push_back(record.Rect);
  }
  // Two tick labels, "0" and "10", and then the title.
  ASSERT_EQ(texts.size(), 3u);
  // "0" right-aligned a gap left of the axis, centred on the grid's bottom.
  EXPECT_EQ(texts[0].Right, left + 450 - 50);
  // The grid ends 50 above the box's lower edge, at 2950. Half the label's height of 100 puts the
  // label's top at 2900.
  EXPECT_EQ(texts[0].Top, top + 3000 - 50 - 50);
  // The title above the axis's end, one and a half labels up.
  EXPECT_EQ(texts[2].Left, left + 450 - 50 - 100);
  // The grid starts at 150 and one and a half labels are 150, so the title touches the box's upper
  // edge.
  EXPECT_EQ(texts[2].Top, top + 150 - 150);
}

// The x axis has ticks at 0, 5 and 10 and the y axis one at 0, which makes four dotted lines. The
// four solid frame lines come after them, so they cover the dotted ones along the edges.
TEST_F(PlotBoxTest, TheGridIsDottedAndItsFrameSolid) {
  box->FirstXAxis().Span = 10;
  box->FirstXAxis().TickStep = 5;
  box->FirstYAxis().TickStep = 2;  // no tick within 0..1 but 0
  Draw();
  std::vector<TPenStyle> styles;
  for (const auto& record : canvas.Records()) {
    if (record.Kind == TRecordingCanvas::rkLine) styles.push_back(record.Pen.Style);
  }
  EXPECT_EQ(styles, (std::vector<TPenStyle>{psDot, psDot, psDot, psDot, psSolid, psSolid, psSolid,
                                            psSolid}));
}

TEST_F(PlotBoxTest, GraphsJoinTheirPointsUnlessDoneAtOnceOrOnlyMoving) {
  box->FirstXAxis().ShowLabels = box->FirstYAxis().ShowLabels = false;
  const std::vector<std::pair<double, double>> points = {{0, 0}, {0.5, 1}, {1, 0}};
  Draw();
  // Counted before a graph exists, so that the difference later is the graph's own lines.
  const int frame_and_grid = Lines();
  TPLPlotGraph& graph = Graph(points);
  graph.SetColor(clRed);
  Draw();
  EXPECT_EQ(Lines() - frame_and_grid, 2);
  const TRecordingCanvas::TRecord& last = LastLine();
  EXPECT_EQ(last.Pen.Color, clRed);
  // The last segment runs from (0.5, 1) to (1, 0). In a grid of 5000 x 3000 that is from 2500 on
  // the upper edge to 5000 on the lower one.
  EXPECT_EQ(last.Rect, (TRect{2000 + 2500, document->GetBody().Top, 2000 + 5000,
                              document->GetBody().Top + 3000}));
  graph.Mode = 1;
  Draw();
  EXPECT_EQ(Lines(), frame_and_grid);
  graph.Mode = 0;
  graph.OnFirstPoint = [](TPLPlotGraph&, double&, double&, bool& done) { done = true; };
  Draw();
  EXPECT_EQ(Lines(), frame_and_grid);
}

// Two of the four points contain a NaN and are skipped, and the remaining two are joined across
// the gap. Offsets are limited to 2^30, which leaves room to add the box's position within 32
// bits; converting 1e300 to an integer directly would be undefined.
TEST_F(PlotBoxTest, NaNPointsAreLeftOutAndFarPointsClamped) {
  box->FirstXAxis().ShowLabels = box->FirstYAxis().ShowLabels = false;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Graph({{nan, 0}, {0, 0}, {nan, nan}, {1e300, -1e300}});
  Draw();
  const TRecordingCanvas::TRecord& last = LastLine();
  EXPECT_EQ(last.Rect.Left, 2000);
  EXPECT_EQ(last.Rect.Right, 2000 + (1 << 30));
  EXPECT_EQ(last.Rect.Bottom, document->GetBody().Top + 3000 + (1 << 30));
}

// A first tick above the last stands for an empty range, so a loop over the ticks ends at once.
// The case of span 10 and step 1e-9 would otherwise ask for about 10^10 ticks.
TEST_F(PlotBoxTest, UnboundedOrTooManyTicksDrawNone) {
  struct TCase {
    double span;
    double step;
  };
  for (const TCase& c : {TCase{10, 1e-9}, TCase{0, 0}, TCase{std::nan(""), 1},
                         TCase{1e300, 1}}) {
    TPLPlotAxis& x_axis = box->FirstXAxis();
    x_axis.Span = c.span;
    x_axis.TickStep = c.step;
    box->FirstYAxis().ShowLabels = false;
    Draw();
    EXPECT_GT(x_axis.FirstTick(), x_axis.LastTick()) << c.span << " " << c.step;
  }
}

}  // namespace
}  // namespace tav::test
