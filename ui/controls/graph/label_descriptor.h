#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ui/graphics.h"

namespace tav {

class TCanvas;

// The tick labels and the caption of one axis of a chart, which it draws itself: one label per
// grid line, each LabelWidth x LabelHeight at its tick point's offset, and the caption beside
// the axis. Labels that would touch their neighbours show only at every second, fifth, tenth
// ... grid line.
class TLabelDescriptor {
 public:
  enum TPosition { kLeft, kRight, kTop, kBottom };
  static constexpr int kMostDigits = 20;

  explicit TLabelDescriptor(TPosition position) : position_(position) {}

  TPosition Position() const { return position_; }
  int Digits = 8;  // a tick label's width in "0" characters; 0 or less: no tick labels
  std::string Format = "0.00";
  std::string Caption;
  TColor CaptionColor = clDefault;

  // The label size and the offsets, in the font on the canvas.
  void Measure(TCanvas& canvas, const TFont& font);
  bool Measured() const { return measured_; }
  int LabelWidth() const { return label_width_; }
  int LabelHeight() const { return label_height_; }
  int Gap() const { return label_height_ / 2; }
  int NeededWidth() const { return 2 * Gap() + label_width_; }
  int NeededHeight() const;

  // A label at each tick point, in the chart's pixels; none when Digits is 0 or less.
  void LayoutLabels(const std::vector<TPoint>& ticks);
  const std::vector<TRect>& Labels() const { return labels_; }
  // The values of the labels, from the tick at the origin on.
  void SetValues(double origin, double div_value);
  const std::vector<std::string>& Texts() const { return texts_; }
  void Anchor(TPoint anchor) { anchor_ = anchor; }
  // Where the caption stands, in the canvas's font; the top axis shows none.
  TRect CaptionRect(TCanvas& canvas) const;

  // Draws every label whose neighbours it does not touch (Stride) and the caption.
  void Paint(TCanvas& canvas, const TFont& font) const;
  // Every how many ticks a label shows, in the canvas's font.
  size_t Stride(TCanvas& canvas) const;

 private:
  TPosition position_;
  bool measured_ = false;
  int label_width_ = 0;
  int label_height_ = 0;
  TPoint offset_;
  TPoint anchor_;
  std::vector<TRect> labels_;
  std::vector<std::string> texts_;
};

}  // namespace tav
