// The curve window of the curve list: a curve of the offline motion drive drawn on the chart with
// axes fitted to it, in Metric (ms and mm).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "curves/data/curve.h"
#include "curves/forms/curve_view_form.h"
#include "tests/curves/curve_fixture.h"
#include "ui/application.h"
#include "ui/recording_canvas.h"

namespace tav {
namespace {

class CurveViewFormTest : public test::CurveFixture {
 protected:
  CurveViewFormTest() { form_.Show(); }

  // A time curve made by hand over 0.3 s with the raw setpoints (µm).
  std::unique_ptr<TCurve> Curve(const std::vector<int64_t>& setpoints) {
    std::unique_ptr<TCurve> curve = NewCurve();
    curve->SetObjType(11 * 256 + 3);
    curve->SetDataTypeSize(4);
    curve->SetXDimUUID(4);
    curve->SetYDimUUID(5);
    for (int64_t raw : setpoints) curve->AddRawValue(raw);
    curve->SetXLength(0.3);
    return curve;
  }
  // The lines of the curve's colour that the chart paints.
  std::vector<TRect> Lines() {
    TRecordingCanvas canvas;
    form_.Graph->UserPaint(canvas);
    std::vector<TRect> lines;
    for (const TRecordingCanvas::TRecord& record : canvas.Records()) {
      if (record.Kind == TRecordingCanvas::rkLine && record.Pen.Color == clRed) {
        lines.push_back(record.Rect);
      }
    }
    return lines;
  }
  // The pixel of a point (ms, mm) at the chart's mapping.
  TPoint Pixel(double x, double y) const {
    const TGraphControl& chart = *form_.Graph;
    const double bottom = chart.Diagram().Top() + chart.GridHeight();
    const double dx = (x - chart.OriginX()) / chart.Scale(TGraphControl::kAxisX);
    const double dy = (y - chart.OriginY1()) / chart.Scale(TGraphControl::kAxisY1);
    return {chart.Diagram().Left() + static_cast<int>(std::nearbyint(dx)),
            static_cast<int>(bottom - std::nearbyint(dy))};
  }

  TApplication application_;
  TCurveViewForm form_{nullptr};
};

TEST_F(CurveViewFormTest, FitViewDrawsThePolylineAtTheChartsMapping) {
  std::unique_ptr<TCurve> curve = Curve({0, 40000, 100000, 20000});
  form_.SetCurve(curve.get());
  form_.FitViewExecute();
  const TGraphControl& chart = *form_.Graph;
  ASSERT_GT(chart.DivCountY(), 0);
  ASSERT_GT(chart.DivCountX(), 0);
  EXPECT_DOUBLE_EQ(chart.DivValueX(), 300.0 / chart.DivCountX());
  EXPECT_DOUBLE_EQ(chart.OriginX(), 0);
  EXPECT_LT(chart.OriginY1(), 0);  // room below the minimum
  EXPECT_GE(chart.OriginY1() + chart.DivValueY1() * chart.DivCountY(), 100);
  EXPECT_NE(chart.Labels(TGraphControl::kAxisY1).Caption.find("[mm]"), std::string::npos);

  const std::vector<TRect> lines = Lines();
  ASSERT_EQ(lines.size(), 3U);
  const double xs[] = {0, 100, 200, 300};
  const double ys[] = {0, 40, 100, 20};
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ((TPoint{lines[i].Left, lines[i].Top}), Pixel(xs[i], ys[i])) << i;
    EXPECT_EQ((TPoint{lines[i].Right, lines[i].Bottom}), Pixel(xs[i + 1], ys[i + 1])) << i;
  }
}

TEST_F(CurveViewFormTest, ACurveOfOneSetpointOrNoneDrawsNothing) {
  for (const std::vector<int64_t>& setpoints : {std::vector<int64_t>{5}, std::vector<int64_t>{}}) {
    std::unique_ptr<TCurve> curve = Curve(setpoints);
    form_.SetCurve(curve.get());
    form_.FitViewExecute();
    EXPECT_TRUE(Lines().empty()) << setpoints.size();
  }
  form_.SetCurve(nullptr);
  EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace tav
