/*
 * Joins a diagram, three sets of axis labels and up to four curve sources into one chart. Each
 * axis has an origin, a value per division and a scale, which is the value per pixel and has to be
 * recomputed when either part of it changes. Resize turns the control's size into margins, grid
 * and label places. While painting, the diagram calls back for points and label texts; mouse input
 * goes to the diagram first and returns as Move and ShowPos in pixels, which the scales turn into
 * axis values.
 */
#include "ui/controls/graph/graph_control.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "runtime/exception.h"
#include "ui/application.h"
#include "ui/canvas.h"
#include "ui/controls/graph/graph_object.h"
#include "ui/controls/label.h"
#include "ui/win_control.h"

namespace tav {

namespace {
// Far beyond any screen, yet clear of the integer range when the canvas adds its offsets.
constexpr double kFarthestPixel = 1e7;
}  // namespace

TGraphControl::TGraphControl(TComponent* owner)
    : TPaintBox(owner), info_label_(new TLabel(this)) {
  ConnectDiagram();
  // Until these calls the scales are 0, and GetNext divides by them.
  SetDivValueX(1);
  SetDivValueY1(1);
  SetDivValueY2(1);
}

void TGraphControl::ConnectDiagram() {
  // The diagram counts curves from 1, the array from 0. An empty slot leaves the diagram's own
  // colour in place.
  diagram_.OnGetParameter = [this](int n, TColor& color) {
    if (TGraphObject* graph = graphs_[n - 1]) color = graph->Color;
  };
  diagram_.OnGetFirst = [this](int n, int& x, int& y, bool& valid) { GetFirst(n, x, y, valid); };
  diagram_.OnGetNext = [this](int n, int& x, int& y, bool& valid) { GetNext(n, x, y, valid); };
  diagram_.OnUpdateLabels = [this] { UpdateLabelValues(); };
  diagram_.OnMove = [this](int dx, int dy) { Move(dx, dy); };
  diagram_.OnShowPos = [this](int x, int y, bool) { ShowPos(x, y); };
}

void TGraphControl::SetOrigin(TAxis axis, double origin) {
  origin_[axis] = origin;
  Invalidate();
}

void TGraphControl::SetDivValue(TAxis axis, double value) {
  div_value_[axis] = value;
  UpdateScales();
  Invalidate();
}

// With the initial sizes, a value of 1 per division gives 1 / 50 = 0.02 per pixel in X and 1 / 40
// = 0.025 in Y. Both Y axes share the division height, as they share the grid lines.
void TGraphControl::UpdateScales() {
  scale_[kAxisX] = div_value_[kAxisX] / div_width_;
  scale_[kAxisY1] = div_value_[kAxisY1] / div_height_;
  scale_[kAxisY2] = div_value_[kAxisY2] / div_height_;
}

void TGraphControl::SetDivWidth(int width) {
  // At least 1, because UpdateScales and Resize divide by it.
  div_width_ = std::max(width, 1);
  UpdateScales();
  Resize();
}

void TGraphControl::SetDivHeigth(int height) {
  div_height_ = std::max(height, 1);
  UpdateScales();
  Resize();
}

void TGraphControl::SetLabDigits(TAxis axis, int digits) {
  descriptors_[axis].Digits = digits;
  const std::unique_ptr<TCanvas> canvas = RequireApplication().CreateScreenCanvas();
  // Resize takes its margins from the measured sizes and, before doing so, measures only
  // descriptors that never were. A new digit count therefore has to be measured here.
  descriptors_[axis].Measure(*canvas, Font());
  Resize();
}

void TGraphControl::SetLabFormat(TAxis axis, const std::string& format) {
  descriptors_[axis].Format = format;
  Invalidate();
}

void TGraphControl::SetCaption(TAxis axis, const std::string& caption) {
  descriptors_[axis].Caption = caption;
  Invalidate();
}

void TGraphControl::SetCaptionY1Color(TColor color) {
  descriptors_[kAxisY1].CaptionColor = color;
  Invalidate();
}

void TGraphControl::SetCaptionY2Color(TColor color) {
  descriptors_[kAxisY2].CaptionColor = color;
  Invalidate();
}

void TGraphControl::SetInfoLabelText(const std::string& text) {
  info_label_->SetCaption(text);
  // The label is as wide as its text, so a new text needs new bounds to stay centred.
  CentreInfoLabel();
}

void TGraphControl::SetGraph(int index, TGraphObject* graph) {
  if (index < 1 || index > kGraphs) throw Exception("Index Error");
  // The slot holds a bare pointer that painting follows, so the object must live for as long as it
  // is set here. Null empties the slot.
  graphs_[index - 1] = graph;
  Invalidate();
}

TGraphObject* TGraphControl::Graph(int index) const {
  if (index < 1 || index > kGraphs) throw Exception("Index Error");
  return graphs_[index - 1];
}

void TGraphControl::Resize() {
  const std::unique_ptr<TCanvas> canvas = RequireApplication().CreateScreenCanvas();
  for (TLabelDescriptor& descriptor : descriptors_) {
    if (!descriptor.Measured()) descriptor.Measure(*canvas, Font());
  }
  const int left = descriptors_[kAxisY1].NeededWidth();
  const int right = descriptors_[kAxisY2].NeededWidth();
  const int bottom = descriptors_[kAxisX].NeededHeight();
  const int top = descriptors_[kAxisY1].NeededHeight();
  // A width of 420 with margins of 40 on each side leaves 340, so 50-pixel divisions fit 6 times
  // and the grid is 300 wide. The maximum keeps one division even if the control is too small for
  // it.
  const int count_x = std::max(Width() - left - right, div_width_) / div_width_;
  const int count_y = std::max(Height() - top - bottom, div_height_) / div_height_;
  // The diagram stands on the bottom margin; spare height goes above it, spare width right.
  const int grid_top = Height() - (count_y * div_height_ + 1) - bottom;
  diagram_.Place(left, grid_top, div_width_, div_height_, count_x, count_y);
  // LayoutLabels adds the offsets that Measure sets, so measuring comes first.
  for (TLabelDescriptor& descriptor : descriptors_) descriptor.Measure(*canvas, Font());
  LayoutLabels();
  const int grid_bottom = grid_top + GridHeight();
  descriptors_[kAxisX].Anchor({left + GridWidth() / 2, grid_bottom});
  descriptors_[kAxisY1].Anchor({left, grid_top});
  descriptors_[kAxisY2].Anchor({left + GridWidth(), grid_top});
  CentreInfoLabel();
  Invalidate();
}

void TGraphControl::LayoutLabels() {
  const int left = diagram_.Left();
  const int grid_bottom = diagram_.Top() + GridHeight();
  std::vector<TPoint> ticks_x;
  // Six divisions have seven ticks, as both edges get one. The first tick lies at the origin,
  // where SetValues starts counting.
  for (int i = 0; i <= DivCountX(); ++i) ticks_x.push_back({left + i * div_width_, grid_bottom});
  std::vector<TPoint> ticks_y1;
  std::vector<TPoint> ticks_y2;
  for (int j = 0; j <= DivCountY(); ++j) {
    // Chart pixels grow downwards, so the ticks run from the bottom up to match rising values.
    ticks_y1.push_back({left, grid_bottom - j * div_height_});
    ticks_y2.push_back({left + GridWidth(), grid_bottom - j * div_height_});
  }
  descriptors_[kAxisX].LayoutLabels(ticks_x);
  descriptors_[kAxisY1].LayoutLabels(ticks_y1);
  descriptors_[kAxisY2].LayoutLabels(ticks_y2);
  UpdateLabelValues();
}

// Also runs from the diagram's Paint. That is why SetOrigin, SetDivValue and SetLabFormat need
// only invalidate: the texts are made anew before the labels are drawn.
void TGraphControl::UpdateLabelValues() {
  for (TAxis axis : {kAxisX, kAxisY1, kAxisY2}) {
    descriptors_[axis].SetValues(origin_[axis], div_value_[axis]);
  }
}

void TGraphControl::CentreInfoLabel() {
  // The label lies on the chart's parent, which may not be set yet at an early layout, so each
  // call checks it again. For the same reason the bounds below add the chart's own Left and Top.
  if (Parent() && info_label_->Parent() != Parent()) info_label_->SetParent(Parent());
  const std::unique_ptr<TCanvas> canvas = RequireApplication().CreateScreenCanvas();
  canvas->Font = info_label_->Font();
  const int width = canvas->TextWidth(info_label_->Caption());
  const int height = canvas->TextHeight("0");
  info_label_->SetBounds(Left() + diagram_.Left() + (diagram_.Width() - width) / 2,
                         Top() + diagram_.Top() + (diagram_.Height() - height) / 2, width, height);
}

void TGraphControl::GetFirst(int n, int& x, int& y, bool& valid) {
  // Sends the source to the value at the left edge; GetNext then fetches the first point and
  // reports an empty slot as invalid.
  if (TGraphObject* graph = graphs_[n - 1]) graph->DoSetFirst(origin_[kAxisX]);
  GetNext(n, x, y, valid);
}

void TGraphControl::GetNext(int n, int& x, int& y, bool& valid) {
  valid = false;
  TGraphObject* graph = graphs_[n - 1];
  if (!graph) return;
  double value_x = 0;
  double value_y = 0;
  bool on_y2 = false;
  graph->GetValue(value_x, value_y, valid, on_y2);
  if (!valid) return;
  const TAxis axis_y = on_y2 ? kAxisY2 : kAxisY1;
  // With origin 10 and scale 0.02, the value 11 lies at (11 - 10) / 0.02 = 50 pixels from the left
  // edge.
  const double pixel_x = (value_x - origin_[kAxisX]) / scale_[kAxisX];
  const double pixel_y = (value_y - origin_[axis_y]) / scale_[axis_y];
  // NaN has no place on the chart and its conversion to int is undefined, so such a point ends the
  // curve. Infinities pass and are clamped below.
  if (std::isnan(pixel_x) || std::isnan(pixel_y)) {
    valid = false;
    return;
  }
  // Halves go to the even neighbour, as the default rounding mode does.
  x = static_cast<int>(std::nearbyint(std::clamp(pixel_x, -kFarthestPixel, kFarthestPixel)));
  y = static_cast<int>(std::nearbyint(std::clamp(pixel_y, -kFarthestPixel, kFarthestPixel)));
}

void TGraphControl::Move(int dx, int dy) {
  if (dx != 0) {
    // Dragging 10 pixels to the right gives dx -10; at scale 0.02 the origin falls by 0.2 and the
    // curves move right with the mouse.
    origin_[kAxisX] += dx * scale_[kAxisX];
    if (OnOrigXChange) OnOrigXChange(origin_[kAxisX]);
  }
  if (dy != 0) {
    // The sign is reversed because chart pixels grow downwards and values upwards. Both Y axes
    // move by the same pixels, each at its own scale, so their curves keep their places relative
    // to each other.
    origin_[kAxisY1] -= dy * scale_[kAxisY1];
    if (OnOrigY1Change) OnOrigY1Change(origin_[kAxisY1]);
    origin_[kAxisY2] -= dy * scale_[kAxisY2];
    if (OnOrigY2Change) OnOrigY2Change(origin_[kAxisY2]);
  }
  Invalidate();
}

void TGraphControl::ShowPos(int x, int y) {
  // Reverses the mapping of GetNext. The point (0, 0), which the diagram reports during a drag,
  // yields the origins themselves.
  const double value_x = x * scale_[kAxisX] + origin_[kAxisX];
  if (OnShowPos1) OnShowPos1(value_x, y * scale_[kAxisY1] + origin_[kAxisY1]);
  if (OnShowPos2) OnShowPos2(value_x, y * scale_[kAxisY2] + origin_[kAxisY2]);
}

void TGraphControl::UserPaint(TCanvas& canvas) {
  // The white ground has to come first, because the diagram's mask pen combines its colours with
  // what is already there. The descriptors follow the diagram, whose Paint refreshes their texts.
  canvas.Brush = {clWhite, bsSolid};
  canvas.FillRect({0, 0, Width(), Height()});
  diagram_.Paint(canvas);
  for (const TLabelDescriptor& descriptor : descriptors_) descriptor.Paint(canvas, Font());
  TPaintBox::UserPaint(canvas);
}

void TGraphControl::UserMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (diagram_.Contains(x, y)) diagram_.MouseDown(button, x, y);
  FollowMouse(x, y);
  TPaintBox::UserMouseDown(button, shift, x, y);
}

void TGraphControl::UserMouseMove(TShiftState shift, int x, int y) {
  // A drag that began in the diagram keeps getting moves outside it, and UserMouseUp passes the
  // release on likewise, so the drag ends wherever the button is let go.
  if (diagram_.Dragging() || diagram_.Contains(x, y)) diagram_.MouseMove(x, y);
  // Comes after the diagram's turn because the cursor depends on Dragging, which a press or
  // release changes.
  FollowMouse(x, y);
  TPaintBox::UserMouseMove(shift, x, y);
}

void TGraphControl::UserMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (diagram_.Dragging()) diagram_.MouseUp(button, x, y);
  FollowMouse(x, y);
  TPaintBox::UserMouseUp(button, shift, x, y);
}

// The cross hair over the diagram; while it is dragged the cursor is hidden: not every desktop
// lets it be held where the drag began.
void TGraphControl::FollowMouse(int x, int y) {
  SetCursor(diagram_.Dragging()       ? crNone
            : diagram_.Contains(x, y) ? crCross
                                      : crDefault);
}

}  // namespace tav
