/*
 * Draws lines across the plot rectangle at both axes' ticks, then its frame. The plot box must
 * have set the rectangle and had the axes compute their ticks beforehand.
 */
#include "tools/layout/plot/pl_plot_grid.h"

#include "tools/layout/context/pl_context.h"
#include "tools/layout/plot/pl_plot_axis.h"

namespace tav {

void TPLPlotGrid::Process(TPLPhase phase, TPLContext& context) {
  if (phase != phDraw) return;
  context.SetLineStyle(GridStyle);
  for (int32_t tick = XAxis->FirstTick(); tick <= XAxis->LastTick(); ++tick) {
    const int32_t x = XAxis->ToX(XAxis->TickValue(tick));
    context.MoveTo(x, Top);
    context.LineTo(x, Top + Height);
  }
  for (int32_t tick = YAxis->FirstTick(); tick <= YAxis->LastTick(); ++tick) {
    const int32_t y = YAxis->ToY(YAxis->TickValue(tick));
    context.MoveTo(Left, y);
    context.LineTo(Left + Width, y);
  }
  // The frame comes last, so it is painted over grid lines that fall on the edge.
  context.SetLineStyle(FrameStyle);
  context.MoveTo(Left, Top);
  context.LineTo(Left + Width, Top);
  context.LineTo(Left + Width, Top + Height);
  context.LineTo(Left, Top + Height);
  context.LineTo(Left, Top);
}

}  // namespace tav
