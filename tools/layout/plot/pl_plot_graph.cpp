/*
 * Pulls points from the owner's callbacks, converts them through the two axes and draws them as
 * they arrive. The context is kept in drawing_ only while Process runs, so a callback can change
 * colour or width between points.
 */
#include "tools/layout/plot/pl_plot_graph.h"

#include <cmath>

#include "tools/layout/context/pl_context.h"
#include "tools/layout/plot/pl_plot_axis.h"

namespace tav {

void TPLPlotGraph::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  if (drawing_) UsePen();
}

void TPLPlotGraph::SetWidth(int32_t width) {
  if (width == width_) return;
  width_ = width;
  if (drawing_) UsePen();
}

void TPLPlotGraph::UsePen() const {
  drawing_->Canvas().Pen = {color_, drawing_->ScaleX(width_), psSolid, pmCopy};
}

void TPLPlotGraph::Process(TPLPhase phase, TPLContext& context) {
  if (phase != phDraw || !Visible || !OnFirstPoint || !OnNextPoint) return;
  drawing_ = &context;
  try {
    Draw(context);
  } catch (...) {
    drawing_ = nullptr;
    throw;
  }
  drawing_ = nullptr;
}

void TPLPlotGraph::Draw(TPLContext& context) {
  double x = 0;
  double y = 0;
  bool done = false;
  OnFirstPoint(*this, x, y, done);
  if (done) return;
  UsePen();
  bool started = false;  // a point was reached
  auto visit = [&](bool line) {
    // A NaN point leaves the pen position alone, so its neighbours are joined directly: (0,0),
    // (1,NaN), (2,2) draws one line.
    if (std::isnan(x) || std::isnan(y)) return;
    const int32_t at_x = XAxis->ToX(x);
    const int32_t at_y = YAxis->ToY(y);
    if (line && started) {
      context.LineTo(at_x, at_y);
    } else {
      context.MoveTo(at_x, at_y);
    }
    started = true;
  };
  visit(false);
  for (;;) {
    OnNextPoint(*this, x, y, done);
    if (done) break;
    visit(Mode == 0);
  }
}

}  // namespace tav
