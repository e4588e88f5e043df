#pragma once

#include <cstdint>
#include <vector>

#include "tools/layout/elements/pl_clip_box.h"
#include "tools/layout/plot/pl_plot_axis.h"
#include "tools/layout/plot/pl_plot_graph.h"
#include "tools/layout/plot/pl_plot_grid.h"

namespace tav {

// A box that draws x/y graphs in a grid framed by value axes on any of its sides; several axes
// on one side stand side by side, the first outermost. It starts with a bottom X axis and a
// left Y axis; graphs start on those two.
class TPLPlotBox : public TPLClipBox {
 public:
  TPLPlotBox();

  int32_t MinLeftMargin = 0;
  int32_t MinRightMargin = 0;

  TPLPlotAxis& AddAxis();  // on the left until its Position is set
  TPLPlotGraph& AddGraph();
  TPLPlotAxis& FirstXAxis() const { return *axes_[0]; }
  TPLPlotAxis& FirstYAxis() const { return *axes_[1]; }
  TPLPlotGrid& Grid() const { return *grid_; }
  const std::vector<TRef<TPLPlotAxis>>& Axes() const { return axes_; }
  const std::vector<TRef<TPLPlotGraph>>& Graphs() const { return graphs_; }

 protected:
  // Reserves room for the axes' labels and titles on each side and places axes and grid.
  void Arrange(TPLContext& context) override;
  // Grid, axes, then the graphs clipped to the grid.
  void DrawContents(TPLContext& context) override;

 private:
  std::vector<TRef<TPLPlotAxis>> axes_;
  std::vector<TRef<TPLPlotGraph>> graphs_;
  TRef<TPLPlotGrid> grid_;
};

}  // namespace tav
