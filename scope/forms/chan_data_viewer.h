#pragma once

#include <cstdint>

namespace tav {

class TChanData;
class TDisplayUnit;
class TPLPlotGraph;

// Feeds one channel's recording to a plot graph: sample i at x = i × increment + start, the
// channel's time scale read in the time display unit, and y its scaled value.
class TChanDataViewer {
 public:
  // Installs the graph's point callbacks.
  void AttachGraph(TPLPlotGraph& graph);
  TPLPlotGraph& Graph() const { return *graph_; }

  TChanData* ChanData = nullptr;  // none: the graph ends at once
  const TDisplayUnit* TimeUnit = nullptr;  // none: seconds

 private:
  void FirstPoint(double& x, double& y, bool& done);
  void NextPoint(double& x, double& y, bool& done);

  TPLPlotGraph* graph_ = nullptr;
  int32_t next_ = 0;
  double increment_ = 0;  // of the time axis, taken at the first point
  double start_ = 0;
};

}  // namespace tav
