/*
 * Hands a plot graph its points on demand: the first call rewinds and fixes the time scale, then
 * each call yields one sample until the count is reached.
 */
#include "scope/forms/chan_data_viewer.h"

#include "data/units/display_unit.h"
#include "scope/recording/chan_data.h"
#include "tools/layout/plot/pl_plot_graph.h"

namespace tav {

void TChanDataViewer::AttachGraph(TPLPlotGraph& graph) {
  graph_ = &graph;
  // The callbacks hold this viewer's address, so it must not move while the graph can call them.
  graph.OnFirstPoint = [this](TPLPlotGraph&, double& x, double& y, bool& done) {
    FirstPoint(x, y, done);
  };
  graph.OnNextPoint = [this](TPLPlotGraph&, double& x, double& y, bool& done) {
    NextPoint(x, y, done);
  };
}

void TChanDataViewer::FirstPoint(double& x, double& y, bool& done) {
  next_ = 0;
  if (ChanData) {
    increment_ = ChanData->XIncrement;
    start_ = ChanData->XStart;
    if (TimeUnit) {
      increment_ = TimeUnit->FromDisplay(increment_);
      start_ = TimeUnit->FromDisplay(start_);
    }
  }
  NextPoint(x, y, done);
}

void TChanDataViewer::NextPoint(double& x, double& y, bool& done) {
  done = !ChanData || next_ >= ChanData->GetNumberOfValues();
  if (done) return;
  x = next_ * increment_ + start_;
  y = ChanData->GetData(next_);
  ++next_;
}

}  // namespace tav
