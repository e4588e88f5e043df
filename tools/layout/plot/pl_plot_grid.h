#pragma once

#include <cstdint>

#include "tools/layout/elements/pl_object.h"
#include "tools/layout/plot/pl_line_style.h"

namespace tav {

class TPLPlotAxis;

// The plot rectangle of a plot box: grid lines at the ticks of its X and Y axis (dotted unless
// set) inside a frame (solid unless set).
class TPLPlotGrid : public TPLObject {
 public:
  TPLPlotGrid(TPLPlotAxis& x_axis, TPLPlotAxis& y_axis) : XAxis(&x_axis), YAxis(&y_axis) {}

  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  TPLPlotAxis* XAxis;
  TPLPlotAxis* YAxis;
  TPLLineStyle GridStyle{0, clBlack, 2, kPenModeCopy};
  TPLLineStyle FrameStyle{0, clBlack, 0, kPenModeCopy};

  void Process(TPLPhase phase, TPLContext& context) override;  // draws
};

}  // namespace tav
