/*
 * Sizes a font for the context's device and converts the metrics measured there back to layout
 * units. Texts depend on these metrics, so a font has to be measured before them.
 */
#include "tools/layout/document/pl_font.h"

#include <cmath>

#include "tools/layout/context/pl_context.h"

namespace tav {

namespace {
// value x numerator / denominator, rounded; 0 for a denominator of 0.
int32_t MulDivRounded(int32_t value, int32_t numerator, int32_t denominator) {
  if (denominator == 0) return 0;
  return static_cast<int32_t>(
      std::lround(static_cast<double>(value) * numerator / static_cast<double>(denominator)));
}
}  // namespace

TPLFont::TPLFont(const std::string& name, int32_t size, uint8_t style) : Size(size) {
  font_.Name = name;
  font_.Color = clBlack;
  font_.Style = style;
}

void TPLFont::Process(TPLPhase phase, TPLContext& context) {
  if (phase != phMeasure) return;
  TCanvas& canvas = context.Canvas();
  // Device pixels to points, at 72 to the inch: 40 pixels at 96 per inch give 30. A result that
  // rounds to 0 becomes 1 below.
  const int32_t points = MulDivRounded(context.ScaleY(Size), 72, canvas.PixelsPerInchY());
  font_.Size = points == 0 ? 1 : points;
  // The canvas must hold the font before its metrics and blank width are read.
  canvas.Font = font_;
  const TTextMetric metric = canvas.TextMetrics();
  height_ = context.UnscaleY(metric.Height);
  ascent_ = context.UnscaleY(metric.Ascent);
  internal_leading_ = context.UnscaleY(metric.InternalLeading);
  space_width_ = context.UnscaleX(canvas.TextWidth(" "));
}

}  // namespace tav
