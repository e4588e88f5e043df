#pragma once

#include <cstdint>
#include <functional>

#include "tools/layout/elements/pl_object.h"
#include "ui/graphics.h"

namespace tav {

class TPLPlotAxis;
class TPLPlotBox;

// A graph of a plot box, its points delivered one by one by the owner's callbacks until one
// reports Done; joined by lines (Mode 0) or only visited (Mode 1). A point with a NaN
// coordinate is left out.
class TPLPlotGraph : public TPLObject {
 public:
  using TPointEvent = std::function<void(TPLPlotGraph& graph, double& x, double& y, bool& done)>;

  TPLPlotGraph(TPLPlotBox& box, TPLPlotAxis& x_axis, TPLPlotAxis& y_axis)
      : XAxis(&x_axis), YAxis(&y_axis), box_(box) {}

  bool Visible = true;
  TPointEvent OnFirstPoint;
  TPointEvent OnNextPoint;
  TPLPlotAxis* XAxis;
  TPLPlotAxis* YAxis;
  uint8_t Mode = 0;

  TPLPlotBox& Box() const { return box_; }
  int32_t Width() const { return width_; }  // layout units
  TColor Color() const { return color_; }
  // While the graph draws, these change the pen at once.
  void SetColor(TColor color);
  void SetWidth(int32_t width);

  void Process(TPLPhase phase, TPLContext& context) override;  // draws

 private:
  void Draw(TPLContext& context);
  void UsePen() const;

  TPLPlotBox& box_;
  int32_t width_ = 0;
  TColor color_ = clBlack;
  TPLContext* drawing_ = nullptr;  // while drawing
};

}  // namespace tav
