#pragma once

#include <functional>

#include "ui/control.h"
#include "ui/graphics.h"

namespace tav {

class TCanvas;

using TGetParameterEvent = std::function<void(int n, TColor& color)>;
using TGetDataEvent = std::function<void(int n, int& x, int& y, bool& valid)>;
using TUpdateLabelsEvent = std::function<void()>;
using TMoveEvent = std::function<void(int dx, int dy)>;
using TShowPosEvent = std::function<void(int x, int y, bool valid)>;

// The grid and curve area of a chart: draws the frame, the dotted grid and up to four curves in
// pixels, and turns the mouse into pan moves and positions. Its pixels run from the bottom left
// corner, x to the right and y upwards. It paints on its chart's canvas, at its place there.
class TDiagram {
 public:
  static constexpr int kCurves = 4;

  // Where it lies on the chart: (GridWidth + 1) x (GridHeight + 1) pixels at Left, Top.
  void Place(int left, int top, int div_width, int div_height, int count_x, int count_y);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return grid_width_ + 1; }
  int Height() const { return grid_height_ + 1; }
  bool Contains(int chart_x, int chart_y) const;
  int DivCountX() const { return count_x_; }
  int DivCountY() const { return count_y_; }
  int GridWidth() const { return grid_width_; }
  int GridHeight() const { return grid_height_; }
  bool Dragging() const { return dragging_; }

  TGetParameterEvent OnGetParameter;
  TGetDataEvent OnGetFirst;
  TGetDataEvent OnGetNext;
  TUpdateLabelsEvent OnUpdateLabels;
  TMoveEvent OnMove;
  TShowPosEvent OnShowPos;

  void Paint(TCanvas& canvas);

  // The mouse, in the chart's pixels.
  void MouseDown(TMouseButton button, int chart_x, int chart_y);
  void MouseMove(int chart_x, int chart_y);
  void MouseUp(TMouseButton button, int chart_x, int chart_y);

 private:
  void DrawCurve(TCanvas& canvas, int n);
  // The chart pixel of a diagram point.
  int ChartX(int x) const { return left_ + x; }
  int ChartY(int y) const { return top_ + grid_height_ - y; }
  void ShowPos(int chart_x, int chart_y);

  int left_ = 0;
  int top_ = 0;
  int div_width_ = 0;
  int div_height_ = 0;
  int count_x_ = 0;
  int count_y_ = 0;
  int grid_width_ = 0;
  int grid_height_ = 0;
  bool dragging_ = false;
  TPoint last_;  // the mouse's previous place while dragging
};

}  // namespace tav
