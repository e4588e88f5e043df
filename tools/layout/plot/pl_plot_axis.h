#pragma once

#include <cstdint>
#include <string>

#include "tools/layout/elements/pl_object.h"
#include "ui/graphics.h"

namespace tav {

class TPLPlotBox;

// A value axis of a plot box on one of its sides (Position 0 left, 1 right, 2 top, 3 bottom):
// it shows the values Start .. Start + Span, with ticks at TickOrigin + k x TickStep (TickStep
// 0: the span's size), labelled with four significant digits, and a title. Labels that would
// touch their neighbours show only at every second, fifth, tenth ... tick.
class TPLPlotAxis : public TPLObject {
 public:
  explicit TPLPlotAxis(TPLPlotBox& box) : box_(box) {}

  uint8_t Position = 0;
  double Start = 0;
  double Span = 1.0;
  double TickOrigin = 0;
  double TickStep = 0;
  bool ShowLabels = true;
  int32_t LabelDigits = 8;
  std::string Title;
  int32_t FontIndex = 0;
  TColor Color = clBlack;  // of labels and title

  TPLPlotBox& Box() const { return box_; }
  // The layout position of the value Start and the way to Start + Span.
  int32_t OriginX() const { return origin_x_; }
  int32_t OriginY() const { return origin_y_; }
  int32_t LengthX() const { return length_x_; }
  int32_t LengthY() const { return length_y_; }
  void Place(int32_t origin_x, int32_t origin_y, int32_t length_x, int32_t length_y);

  // Takes the gap (half the font's height) and the room of a label from the axis's font.
  void Measure(TPLContext& context);
  int32_t Gap() const { return gap_; }
  int32_t LabelWidth() const { return label_width_; }
  int32_t LabelHeight() const { return label_height_; }

  // The ticks to draw, FirstTick..LastTick (none when LastTick is lower): none when their
  // range is not finite or holds more than 10,000. A negative span shows the ticks of the
  // positive span over the same values.
  int32_t FirstTick() const { return first_tick_; }
  int32_t LastTick() const { return last_tick_; }
  double TickValue(int32_t tick) const { return tick * TickStep + TickOrigin; }

  // The layout position of a value, within +-2^30 of the origin (the origin for NaN).
  int32_t ToX(double value) const;
  int32_t ToY(double value) const;
  static std::string FormatLabel(double value);  // "%.4G"

  // Measure computes the ticks; drawing draws the labels and the title.
  void Process(TPLPhase phase, TPLContext& context) override;

 private:
  void ComputeTicks();
  void DrawLabels(TPLContext& context);
  double LabelValue(int32_t tick) const;  // a value near 0 is 0
  int32_t LabelStride(TPLContext& context) const;  // every how many ticks a label shows
  void DrawTitle(TPLContext& context);
  void SelectFont(TPLContext& context) const;

  TPLPlotBox& box_;
  int32_t origin_x_ = 0;
  int32_t origin_y_ = 0;
  int32_t length_x_ = 0;
  int32_t length_y_ = 0;
  int32_t gap_ = 0;
  int32_t label_width_ = 0;
  int32_t label_height_ = 0;
  int32_t first_tick_ = 0;
  int32_t last_tick_ = -1;
};

}  // namespace tav
