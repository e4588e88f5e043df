/*
 * Paints a chart's frame, grid and curves and turns the mouse into pan steps and positions, all in
 * pixels and without knowing axis values. Place has to come first, since Paint draws nothing until
 * both division counts are positive. Curve points arrive one at a time through OnGetFirst and
 * OnGetNext, and the pressed left button decides whether a mouse move pans or just reports its
 * position.
 */
#include "ui/controls/graph/diagram.h"

#include "ui/canvas.h"

namespace tav {

// Ten divisions of 50 pixels make a grid 500 wide that covers 501 pixel columns, because the lines
// at both edges count.
void TDiagram::Place(int left, int top, int div_width, int div_height, int count_x,
                     int count_y) {
  left_ = left;
  top_ = top;
  div_width_ = div_width;
  div_height_ = div_height;
  count_x_ = count_x;
  count_y_ = count_y;
  grid_width_ = count_x * div_width;
  grid_height_ = count_y * div_height;
}

bool TDiagram::Contains(int chart_x, int chart_y) const {
  return chart_x >= left_ && chart_x < left_ + Width() && chart_y >= top_ &&
         chart_y < top_ + Height();
}

void TDiagram::Paint(TCanvas& canvas) {
  if (count_x_ <= 0 || count_y_ <= 0) return;
  canvas.Pen = {};
  canvas.Line(ChartX(0), ChartY(0), ChartX(grid_width_), ChartY(0));
  canvas.Line(ChartX(0), ChartY(0), ChartX(0), ChartY(grid_height_));
  canvas.Line(ChartX(grid_width_), ChartY(0), ChartX(grid_width_), ChartY(grid_height_));
  canvas.Line(ChartX(0), ChartY(grid_height_), ChartX(grid_width_), ChartY(grid_height_));
  // The grid and the curves mask the white ground: where lines cross, their colours combine
  // instead of the later one covering the earlier.
  canvas.Pen.Style = psDot;
  canvas.Pen.Mode = pmMask;
  for (int i = 1; i < count_x_; ++i) {
    canvas.Line(ChartX(i * div_width_), ChartY(0), ChartX(i * div_width_), ChartY(grid_height_));
  }
  for (int j = 1; j < count_y_; ++j) {
    canvas.Line(ChartX(0), ChartY(j * div_height_), ChartX(grid_width_), ChartY(j * div_height_));
  }
  canvas.Pen.Style = psSolid;
  if (OnGetParameter && OnGetFirst && OnGetNext) {
    // A curve ends at the grid's edges, whatever its last line reaches for.
    canvas.SetClipRect({left_, top_, left_ + Width(), top_ + Height()});
    for (int n = 1; n <= kCurves; ++n) DrawCurve(canvas, n);
    canvas.ResetClip();
  }
  if (OnUpdateLabels) OnUpdateLabels();
}

void TDiagram::DrawCurve(TCanvas& canvas, int n) {
  TColor color = clBlack;
  OnGetParameter(n, color);
  canvas.Pen.Color = color;
  int x = 0;
  int y = 0;
  bool valid = false;
  OnGetFirst(n, x, y, valid);
  if (valid) {
    canvas.MoveTo(ChartX(x), ChartY(y));
    // The first point at or beyond the right edge is still drawn to, so the line reaches the edge
    // and the clip cuts the rest. A source must advance x or report valid false, as nothing else
    // ends this loop.
    while (x < grid_width_ && valid) {
      OnGetNext(n, x, y, valid);
      if (valid) canvas.LineTo(ChartX(x), ChartY(y));
    }
  }
  canvas.Pen.Color = clBlack;
}

void TDiagram::ShowPos(int chart_x, int chart_y) {
  if (OnShowPos) OnShowPos(chart_x - left_, ChartY(0) - chart_y, true);
}

void TDiagram::MouseDown(TMouseButton button, int chart_x, int chart_y) {
  if (button != mbLeft) return;
  dragging_ = true;
  last_ = {chart_x, chart_y};
  // During a drag the reported position is the bottom left corner, so the listener sees the
  // origins change.
  if (OnShowPos) OnShowPos(0, 0, true);
}

void TDiagram::MouseMove(int chart_x, int chart_y) {
  if (!dragging_) {
    ShowPos(chart_x, chart_y);
    return;
  }
  // The pan follows the mouse from its previous place: the cursor cannot be put back on
  // every desktop.
  if (chart_x != last_.X || chart_y != last_.Y) {
    const TPoint last = last_;
    // Stored before OnMove runs, so the next step counts from here. A mouse going from 100 to 110
    // gives dx -10.
    last_ = {chart_x, chart_y};
    if (OnMove) OnMove(last.X - chart_x, last.Y - chart_y);
  }
  if (OnShowPos) OnShowPos(0, 0, true);
}

void TDiagram::MouseUp(TMouseButton button, int chart_x, int chart_y) {
  if (button != mbLeft || !dragging_) return;
  dragging_ = false;
  ShowPos(chart_x, chart_y);
}

}  // namespace tav
