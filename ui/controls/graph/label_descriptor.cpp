/*
 * Places and draws the tick labels and caption of one axis. The steps build on each other: Measure
 * takes the label size and offset from the font and Digits, LayoutLabels turns ticks into
 * rectangles, and SetValues makes a text for each rectangle. Paint then draws them at the step
 * Stride picks, and the caption at the anchor.
 */
#include "ui/controls/graph/label_descriptor.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/text/format_float.h"
#include "ui/canvas.h"
#include "ui/controls/graph/label_stride.h"

namespace tav {

void TLabelDescriptor::Measure(TCanvas& canvas, const TFont& font) {
  canvas.Font = font;
  // The clamp keeps a negative count from turning into a huge string length.
  label_width_ = canvas.TextWidth(std::string(std::clamp(Digits, 0, kMostDigits), '0'));
  label_height_ = canvas.TextHeight("0");
  measured_ = true;
  switch (position_) {
    // Offsets lead from the tick to the label's top left corner: with a width of 30 and a gap of
    // 4, a left label starts 34 pixels before its tick and ends 4 before it.
    case kLeft: offset_ = {-label_width_ - Gap(), -Gap()}; break;
    case kRight: offset_ = {Gap(), -Gap()}; break;
    case kTop: offset_ = {-label_width_ / 2, -label_height_ - Gap()}; break;
    case kBottom: offset_ = {-label_width_ / 2, Gap()}; break;
  }
}

int TLabelDescriptor::NeededHeight() const {
  switch (position_) {
    case kLeft:
    case kRight: return label_height_ + 2 * Gap();
    // Two rows stand below the grid, the tick labels and under them the caption.
    case kBottom: return 2 * label_height_ + 2 * Gap();
    case kTop: break;
  }
  return 0;
}

void TLabelDescriptor::LayoutLabels(const std::vector<TPoint>& ticks) {
  labels_.clear();
  // Without rectangles SetValues makes no texts, and Paint draws just the caption.
  if (Digits <= 0) return;
  for (const TPoint& tick : ticks) {
    const int left = tick.X + offset_.X;
    const int top = tick.Y + offset_.Y;
    labels_.push_back({left, top, left + label_width_, top + label_height_});
  }
}

void TLabelDescriptor::SetValues(double origin, double div_value) {
  texts_.clear();
  for (size_t i = 0; i < labels_.size(); ++i) {
    // Multiplying, rather than adding up step by step, keeps rounding errors from growing along
    // the axis.
    texts_.push_back(FormatFloat(Format, static_cast<double>(i) * div_value + origin));
  }
}

TRect TLabelDescriptor::CaptionRect(TCanvas& canvas) const {
  const int width = canvas.TextWidth(Caption);
  const int height = canvas.TextHeight(Caption);
  const int side_top = anchor_.Y - label_height_ / 2 - label_height_;
  int left = 0;
  int top = side_top;
  switch (position_) {
    case kLeft:
      // A caption wider than the labels starts at their left edge and runs on over the grid's
      // side, so it does not reach further left than they do. The right axis mirrors this.
      left = width <= label_width_ ? anchor_.X - Gap() - width : anchor_.X - Gap() - label_width_;
      break;
    case kRight:
      left = width <= label_width_ ? anchor_.X + Gap() : anchor_.X + Gap() + label_width_ - width;
      break;
    case kBottom:
      left = anchor_.X - width / 2;
      top = anchor_.Y + Gap() + label_height_;
      break;
    case kTop: return {};
  }
  return {left, top, left + width, top + height};
}

size_t TLabelDescriptor::Stride(TCanvas& canvas) const {
  // A pitch needs two labels. The step must be at least 1, or Paint's loop would not advance.
  if (labels_.size() < 2) return 1;
  const bool across = position_ == kTop || position_ == kBottom;
  int extent = label_height_;
  if (across) {
    for (const std::string& text : texts_) extent = std::max(extent, canvas.TextWidth(text));
  }
  const int pitch = across ? labels_[1].Left - labels_[0].Left : labels_[0].Top - labels_[1].Top;
  return static_cast<size_t>(LabelStride(std::abs(pitch), extent + Gap()));
}

void TLabelDescriptor::Paint(TCanvas& canvas, const TFont& font) const {
  canvas.Font = font;
  canvas.Brush.Style = bsClear;
  const size_t stride = Stride(canvas);
  for (size_t i = 0; i < labels_.size() && i < texts_.size(); i += stride) {
    const TRect& label = labels_[i];
    const int width = canvas.TextWidth(texts_[i]);
    int left = label.Left + (label.Width() - width) / 2;
    // Side labels sit flush against the grid, whatever their text's width; the others are centred
    // on their rectangle.
    if (position_ == kLeft) left = label.Right - width;
    if (position_ == kRight) left = label.Left;
    canvas.TextOut(left, label.Top, texts_[i]);
  }
  if (Caption.empty() || position_ == kTop) return;
  // Set after the tick labels are drawn, so that they keep the font's own colour.
  if (CaptionColor != clDefault) canvas.Font.Color = CaptionColor;
  const TRect caption = CaptionRect(canvas);
  canvas.TextOut(caption.Left, caption.Top, Caption);
}

}  // namespace tav
