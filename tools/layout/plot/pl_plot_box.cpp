/*
 * Divides the box's inner area between the axes' margins and the plot rectangle, then draws both.
 * Arrange measures the axes, sums the room they need per side, places axes and grid, and finally
 * has the axes compute their ticks. DrawContents relies on those positions and ticks.
 */
#include "tools/layout/plot/pl_plot_box.h"

#include <algorithm>

#include "tools/layout/context/pl_context.h"

namespace tav {

namespace {
// The values equal an axis's Position, so they index the per-side arrays; kSides is both their
// size and the bound for a valid Position.
enum TSide { sdLeft, sdRight, sdTop, sdBottom, kSides };
}  // namespace

TPLPlotBox::TPLPlotBox() {
  // The bottom axis must be added first: FirstXAxis and FirstYAxis read entries 0 and 1, and the
  // grid and new graphs bind to them.
  AddAxis().Position = sdBottom;
  AddAxis().Position = sdLeft;
  grid_ = MakeRef<TPLPlotGrid>(FirstXAxis(), FirstYAxis());
}

TPLPlotAxis& TPLPlotBox::AddAxis() {
  axes_.push_back(MakeRef<TPLPlotAxis>(*this));
  return *axes_.back();
}

TPLPlotGraph& TPLPlotBox::AddGraph() {
  graphs_.push_back(MakeRef<TPLPlotGraph>(*this, FirstXAxis(), FirstYAxis()));
  return *graphs_.back();
}

void TPLPlotBox::Arrange(TPLContext& context) {
  int32_t used[kSides] = {};
  int32_t minimum[kSides] = {MinLeftMargin, MinRightMargin, 0, 0};
  for (const TRef<TPLPlotAxis>& axis : axes_) {
    axis->Measure(context);
    if (!axis->ShowLabels || axis->Position >= kSides) continue;
    if (axis->Position == sdLeft || axis->Position == sdRight) {
      // The top leaves room for a side axis's title above the plot, the bottom for the lower half
      // of a label centred on the axis end.
      minimum[sdTop] = std::max(minimum[sdTop], 3 * axis->Gap());
      minimum[sdBottom] = std::max(minimum[sdBottom], axis->Gap());
      used[axis->Position] += axis->LabelWidth() + axis->Gap();
    } else {
      // A label centred on either end of a horizontal axis sticks out by half its width.
      const int32_t half = axis->LabelWidth() / 2;
      minimum[sdLeft] = std::max(minimum[sdLeft], half);
      minimum[sdRight] = std::max(minimum[sdRight], half);
      // With the gap half the font's height, this is one gap, a label row and a title row of two
      // gaps each.
      used[axis->Position] += 5 * axis->Gap();
    }
  }
  int32_t margin[kSides];
  int32_t running[kSides];
  for (int side = 0; side < kSides; ++side) {
    margin[side] = std::max(used[side], minimum[side]);
    // Margin beyond what the axes use goes outside them, so the last axis stays on the plot's
    // edge: a minimum of 100 with 60 used starts at 40 and ends at 100.
    running[side] = std::max(0, minimum[side] - used[side]);
  }
  const int32_t width = GetInnerWidth();
  const int32_t height = GetInnerHeight();
  const int32_t plot_width = width - margin[sdLeft] - margin[sdRight];
  const int32_t plot_height = height - margin[sdTop] - margin[sdBottom];
  for (const TRef<TPLPlotAxis>& axis : axes_) {
    const int32_t label_across = axis->LabelWidth() + axis->Gap();
    const int32_t label_below = 2 * axis->LabelHeight() + axis->Gap();
    switch (axis->Position) {
      case sdLeft:
        if (axis->ShowLabels) running[sdLeft] += label_across;
        // The origin is the bottom end and the length negative, so larger values lie higher.
        axis->Place(running[sdLeft], height - margin[sdBottom], 0, -plot_height);
        break;
      case sdRight:
        if (axis->ShowLabels) running[sdRight] += label_across;
        axis->Place(width - running[sdRight], height - margin[sdBottom], 0, -plot_height);
        break;
      case sdTop:
        if (axis->ShowLabels) running[sdTop] += label_below;
        axis->Place(margin[sdLeft], running[sdTop], plot_width, 0);
        break;
      case sdBottom:
        if (axis->ShowLabels) running[sdBottom] += label_below;
        axis->Place(margin[sdLeft], height - running[sdBottom], plot_width, 0);
        break;
      default:
        break;
    }
  }
  grid_->Left = margin[sdLeft];
  grid_->Top = margin[sdTop];
  grid_->Width = plot_width;
  grid_->Height = plot_height;
  for (const TRef<TPLPlotAxis>& axis : axes_) axis->Process(phMeasure, context);
}

void TPLPlotBox::DrawContents(TPLContext& context) {
  context.SelectPen(1);
  grid_->Process(phDraw, context);
  for (const TRef<TPLPlotAxis>& axis : axes_) axis->Process(phDraw, context);
  // The clip is set only now, because axis labels and titles lie outside the grid.
  context.SetClip(grid_->Left, grid_->Top, grid_->Left + grid_->Width, grid_->Top + grid_->Height);
  for (const TRef<TPLPlotGraph>& graph : graphs_) graph->Process(phDraw, context);
}

}  // namespace tav
