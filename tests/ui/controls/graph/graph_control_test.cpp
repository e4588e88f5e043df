/*
 * Tests a chart by painting it on a canvas that records lines and texts, and by feeding it mouse
 * events. The fixture connects a curve source that yields the points y = x: the chart sets its
 * start with OnSetFirst and then pulls one point at a time with OnGetValue until a point is
 * invalid or the right edge is reached. Expected pixels follow from the division size in pixels
 * and the value per division, so the sizes set in the fixture carry nearly all the numbers below.
 */
#include "ui/controls/graph/graph_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/exception.h"
#include "ui/application.h"
#include "ui/controls/graph/graph_object.h"
#include "ui/controls/label.h"
#include "ui/form.h"
#include "ui/recording_canvas.h"

namespace tav {
namespace {

using TAxis = TGraphControl::TAxis;

// A chart on a form, its labels in a 12-pixel font (a 6-pixel character on the recording canvas),
// so that default tick labels need 60-pixel side margins.
class GraphControlTest : public testing::Test {
 protected:
  GraphControlTest() {
    chart_->SetParent(&form_);
    chart_->SetFont(TFont{"", 9});
    // 451 - 2 x 60 leaves 331 pixels, room for 6 whole divisions of 50; 300 - 36 - 24 leaves 240,
    // exactly 6 of 40.
    chart_->SetBounds(0, 0, 451, 300);
    ramp_->Color = clRed;
    // Each paint sets the start anew, so the same source can be painted several times in one test.
    ramp_->OnSetFirst = [this](double x) { next_x_ = x; };
    ramp_->OnGetValue = [this](double& x, double& y, bool& valid) {
      // Past the end valid is left as the chart passed it in, so the curve ends only if the chart
      // passes false.
      if (next_x_ > last_x_) return;
      x = next_x_;
      y = next_x_;
      next_x_ += step_;
      valid = true;
    };
  }

  // The lines drawn in the colour.
  std::vector<TRect> Lines(TColor color) {
    // Clearing first limits the records to this one paint; the pen colour then separates the curve
    // from grid and axes.
    canvas_.Clear();
    chart_->UserPaint(canvas_);
    std::vector<TRect> lines;
    for (const TRecordingCanvas::TRecord& record : canvas_.Records()) {
      if (record.Kind == TRecordingCanvas::rkLine && record.Pen.Color == color) {
        lines.push_back(record.Rect);
      }
    }
    return lines;
  }

  // Reads the records of the last paint and paints nothing itself, so Lines() has to be called
  // first.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const TRecordingCanvas::TRecord& record : canvas_.Records()) {
      if (record.Kind == TRecordingCanvas::rkText) texts.push_back(record.Text);
    }
    return texts;
  }

  TApplication application_;
  TForm form_{nullptr};
  TGraphControl* chart_ = new TGraphControl(&form_);
  TGraphObject* ramp_ = new TGraphObject(&form_);
  TRecordingCanvas canvas_;
  double next_x_ = 0;
  double last_x_ = 1e9;
  double step_ = 1;
};

TEST_F(GraphControlTest, StartsWithItsDivisionsAndScalesAndNoGrid) {
  TGraphControl chart{nullptr};
  EXPECT_EQ(chart.DivWidth(), 50);
  EXPECT_EQ(chart.DivHeigth(), 40);
  // A scale is the value of one pixel: one unit per division spread over 50 or 40 pixels.
  EXPECT_DOUBLE_EQ(chart.Scale(TGraphControl::kAxisX), 1.0 / 50);
  EXPECT_DOUBLE_EQ(chart.Scale(TGraphControl::kAxisY1), 1.0 / 40);
  EXPECT_DOUBLE_EQ(chart.Scale(TGraphControl::kAxisY2), 1.0 / 40);
  EXPECT_EQ(chart.DivCountX(), 0);
  EXPECT_EQ(chart.Labels(TGraphControl::kAxisX).Format, "0.00");
  TRecordingCanvas canvas;
  chart.UserPaint(canvas);
  for (const TRecordingCanvas::TRecord& record : canvas.Records()) {
    EXPECT_NE(record.Kind, TRecordingCanvas::rkLine);
  }
}

TEST_F(GraphControlTest, LaysWholeDivisionsOutBetweenTheMarginsOnTheBottomMargin) {
  EXPECT_EQ(chart_->DivCountX(), 6);
  EXPECT_EQ(chart_->GridWidth(), 300);
  EXPECT_EQ(chart_->Diagram().Left(), 60);
  EXPECT_EQ(chart_->Diagram().Width(), 301);
  // Bottom margin 2 x 12 + 2 x 6, top margin 12 + 2 x 6: 300 - 36 - 24 leaves 6 divisions up.
  EXPECT_EQ(chart_->DivCountY(), 6);
  EXPECT_EQ(chart_->Diagram().Top() + chart_->Diagram().Height(), 300 - 36);
  const std::vector<TRect>& x_labels = chart_->Labels(TGraphControl::kAxisX).Labels();
  ASSERT_EQ(x_labels.size(), 7u);
  // Label 1 is centred under the first division line at 60 + 50 = 110. It is 8 characters of 6
  // pixels wide, so 24 to each side, and starts 6 pixels below the diagram's last row, 263. The Y
  // labels end 6 pixels left of the diagram and are centred on their line, half of the 12-pixel
  // font above it.
  EXPECT_EQ(x_labels[1], (TRect{110 - 24, 263 + 6, 110 + 24, 263 + 6 + 12}));
  const std::vector<TRect>& y1_labels = chart_->Labels(TGraphControl::kAxisY1).Labels();
  ASSERT_EQ(y1_labels.size(), 7u);
  EXPECT_EQ(y1_labels[0], (TRect{60 - 48 - 6, 263 - 6, 60 - 6, 263 - 6 + 12}));
}

TEST_F(GraphControlTest, TheSmallestControlStillShowsOneDivisionEachWay) {
  chart_->SetBounds(0, 0, 10, 10);
  // Ten pixels are less than the margins alone, so the count is held at 1 and does not become 0 or
  // negative.
  EXPECT_EQ(chart_->DivCountX(), 1);
  EXPECT_EQ(chart_->DivCountY(), 1);
}

TEST_F(GraphControlTest, LabelsShowTheirValuesInTheirPictureUnclamped) {
  chart_->SetOriginY1(3e9);
  chart_->SetDivValueX(0.5);
  chart_->SetLabFormatY1("0");
  // Called for its paint alone; Texts() needs the records.
  Lines(clRed);
  const std::vector<std::string> texts = Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "3000000000"), texts.end());
  // The fifth X division: 5 x 0.5 in the default picture "0.00".
  EXPECT_NE(std::find(texts.begin(), texts.end(), "2.50"), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "2147483647"), texts.end());
}

TEST_F(GraphControlTest, NoXDigitsDropTheXLabelsAndKeepTheBottomMargin) {
  const int bottom = chart_->Diagram().Top() + chart_->Diagram().Height();
  chart_->SetLabDigitsX(0);
  EXPECT_TRUE(chart_->Labels(TGraphControl::kAxisX).Labels().empty());
  EXPECT_EQ(chart_->Diagram().Top() + chart_->Diagram().Height(), bottom);
}

TEST_F(GraphControlTest, ASlotOutsideOneToFourIsAnIndexError) {
  for (int index : {0, 5}) {
    try {
      chart_->SetGraph(index, ramp_);
      ADD_FAILURE() << index;
    } catch (const Exception& e) {
      // Slots count from 1, so 0 is refused just like 5.
      EXPECT_EQ(e.Message(), "Index Error");
    }
  }
  chart_->SetGraph(2, ramp_);
  chart_->SetGraph(2, nullptr);
  EXPECT_EQ(chart_->Graph(2), nullptr);
}

TEST_F(GraphControlTest, ACurveIsOnePolylineInItsColourUpToTheGridsRightEdge) {
  chart_->SetGraph(1, ramp_);
  chart_->SetDivValueX(5);  // 10 pixels a step
  chart_->SetDivValueY1(4);
  // X has 50 pixels / 5 and Y 40 pixels / 4, so a step of 1 moves 10 pixels each way and the right
  // edge is at x = 30.
  const std::vector<TRect> lines = Lines(clRed);
  // 0 .. 300 in steps of 10, the line to the first point at or past the edge included.
  ASSERT_EQ(lines.size(), 30u);
  const int bottom = chart_->Diagram().Top() + chart_->GridHeight();
  EXPECT_EQ(lines.front(), (TRect{60, bottom, 70, bottom - 10}));
  EXPECT_EQ(lines.back(), (TRect{350, bottom - 290, 360, bottom - 300}));
  // The point at 30 was the last one asked for; a chart that read on past the edge would leave a
  // higher value here.
  EXPECT_EQ(next_x_, 31);
}

TEST_F(GraphControlTest, PointsRoundHalvesToEven) {
  chart_->SetGraph(1, ramp_);
  step_ = 0.5;
  chart_->SetDivValueX(25);  // 0.5 a pixel
  chart_->SetDivValueY1(20);
  last_x_ = 2;
  const std::vector<TRect> lines = Lines(clRed);
  // x 0, 0.5, 1, 1.5, 2 -> pixels 0, 1, 2, 3, 4; y the same.
  ASSERT_EQ(lines.size(), 4u);
  chart_->SetDivValueX(100);  // 0.5 -> 0.25 px -> 0, 1 -> 0.5 -> 0, 1.5 -> 0.75 -> 1, 2 -> 1
  std::vector<int> xs;
  for (const TRect& line : Lines(clRed)) xs.push_back(line.Right - 60);
  // At 100 a division a pixel is worth 2, so x = 1 falls on exactly half a pixel and rounds to the
  // even 0; rounding halves up would give 1 for the second line.
  EXPECT_EQ(xs, (std::vector<int>{0, 0, 1, 1}));
}

TEST_F(GraphControlTest, ACurveWithNoPointDrawsNothing) {
  chart_->SetGraph(3, ramp_);
  ramp_->Active = false;
  EXPECT_TRUE(Lines(clRed).empty());
  ramp_->Active = true;
  // The first point, 0, is already past the end, so the source yields none at all.
  last_x_ = -1;
  EXPECT_TRUE(Lines(clRed).empty());
  ramp_->OnGetValue = [](double& x, double& y, bool& valid) {  // points, each marked invalid
    x = 1;
    y = 1;
    valid = false;
  };
  EXPECT_TRUE(Lines(clRed).empty());
}

TEST_F(GraphControlTest, AnInvalidPointEndsTheCurve) {
  chart_->SetGraph(1, ramp_);
  chart_->SetDivValueX(5);
  chart_->SetDivValueY1(4);
  last_x_ = 3;  // the points 0 .. 3, then none
  // Four points are joined by three lines; the end must not add a line to a stale point.
  EXPECT_EQ(Lines(clRed).size(), 3u);
}

TEST_F(GraphControlTest, WritingTheDivisionSizeKeepsLabelsAndCurvesTogether) {
  chart_->SetGraph(1, ramp_);
  chart_->SetDivValueX(5);
  chart_->SetDivValueY1(4);
  chart_->SetDivWidth(100);
  // The value per division stays at 5 while its width doubles, so a pixel is worth 5 / 100. The
  // 331 free pixels now hold three divisions, again 300 pixels.
  EXPECT_DOUBLE_EQ(chart_->Scale(TGraphControl::kAxisX), 0.05);
  EXPECT_EQ(chart_->GridWidth(), 300);
  // One division, 100 pixels, is still 5: a step of 1 is 20 pixels.
  const std::vector<TRect> lines = Lines(clRed);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().Right - lines.front().Left, 20);
}

TEST_F(GraphControlTest, DraggingPansFromThePreviousMousePositionOneEventAMove) {
  chart_->SetDivValueX(6);
  std::vector<double> origins;
  chart_->OnOrigXChange = [&](double origin) { origins.push_back(origin); };
  int y1_changes = 0;
  chart_->OnOrigY1Change = [&](double) { ++y1_changes; };
  chart_->UserMouseDown(mbLeft, {}, 100, 100);
  for (int x = 102; x <= 110; x += 2) chart_->UserMouseMove({}, x, 100);
  chart_->UserMouseUp(mbLeft, {}, 110, 100);
  ASSERT_EQ(origins.size(), 5u);
  // A pixel is worth 6 / 50 = 0.12, and dragging 10 pixels to the right lowers the origin by 1.2.
  // If each move were measured from the point of the press, the steps of 2 to 10 pixels would add
  // up to 30 pixels, or 3.6. The tolerance allows for rounding over five additions.
  EXPECT_NEAR(chart_->OriginX(), -1.2, 1e-12);
  // The mouse stayed at the same height, so no Y event may come.
  EXPECT_EQ(y1_changes, 0);
  chart_->UserMouseDown(mbLeft, {}, 100, 100);
  chart_->UserMouseMove({}, 100, 120);  // down 20 pixels: the Y origins rise half a division
  chart_->UserMouseUp(mbLeft, {}, 100, 120);
  EXPECT_DOUBLE_EQ(chart_->OriginY1(), 0.5);
  EXPECT_DOUBLE_EQ(chart_->OriginY2(), 0.5);
}

TEST_F(GraphControlTest, TheCursorIsACrossOverTheDiagramAndHiddenWhileItIsDragged) {
  chart_->UserMouseMove({}, 2, 2);  // in the margin
  EXPECT_EQ(chart_->Cursor(), crDefault);
  // The right button starts no drag; the cursor is the cross of the diagram and is not hidden.
  chart_->UserMouseDown(mbRight, {}, 100, 100);
  EXPECT_EQ(chart_->Cursor(), crCross);
  chart_->UserMouseDown(mbLeft, {}, 100, 100);
  EXPECT_EQ(chart_->Cursor(), crNone);
  chart_->UserMouseMove({}, 2, 2);  // a drag goes on beyond the diagram
  EXPECT_EQ(chart_->Cursor(), crNone);
  // Released over the diagram, so the cross returns at once, without a further move.
  chart_->UserMouseUp(mbLeft, {}, 110, 100);
  EXPECT_EQ(chart_->Cursor(), crCross);
  chart_->UserMouseMove({}, 2, 2);
  EXPECT_EQ(chart_->Cursor(), crDefault);
}

TEST_F(GraphControlTest, TheMouseShowsTheValuesUnderIt) {
  double x = -1;
  double y = -1;
  chart_->OnShowPos1 = [&](double value_x, double value_y) { x = value_x, y = value_y; };
  const int bottom = chart_->Diagram().Top() + chart_->GridHeight();
  // 100 pixels from the left edge at 1/50 and 80 above the bottom at 1/40 make 2 on both axes.
  chart_->UserMouseMove({}, 60 + 100, bottom - 80);
  EXPECT_DOUBLE_EQ(x, 2);
  EXPECT_DOUBLE_EQ(y, 2);
  chart_->UserMouseDown(mbLeft, {}, 160, bottom - 80);
  EXPECT_DOUBLE_EQ(x, 0);  // dragging shows the origins
}

TEST_F(GraphControlTest, TheInfoLabelStandsCentredOverTheDiagram) {
  chart_->SetInfoLabelText("No data");
  TLabel* label = chart_->InfoLabel();
  EXPECT_EQ(label->Parent(), &form_);
  EXPECT_EQ(label->Caption(), "No data");
  // The label is centred by its own width, so the expected middle, 60 + 150 = 210, does not depend
  // on the text.
  EXPECT_EQ(label->Left() + label->Width() / 2, 60 + 301 / 2);
}

}  // namespace
}  // namespace tav
