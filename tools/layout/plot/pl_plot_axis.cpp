/*
 * Maps axis values to layout positions, chooses the ticks, and draws labels and a title beside the
 * axis line. Measure must come first, because the plot box reserves margins from the gap and label
 * room it stores; Place then fixes the origin and direction. The phMeasure pass computes the tick
 * range, which the phDraw pass and the grid both read. Positions go through Offset, so labels,
 * grid lines and graph points agree.
 */
#include "tools/layout/plot/pl_plot_axis.h"

#include <algorithm>
#include <cmath>

#include "runtime/text/format.h"
#include "tools/layout/context/pl_context.h"
#include "tools/layout/document/pl_font.h"
#include "ui/controls/graph/label_stride.h"

namespace tav {

namespace {
constexpr double kMaxOffset = 1 << 30;
constexpr double kMaxTicks = 10000;
constexpr double kZeroLabel = 1e-9;

// Where a value lies on an axis of the length, rounded halves to even.
int32_t Offset(double value, double start, double span, int32_t length) {
  // Value 2.5 with start 0, span 10 and length -200 gives -50. A zero span yields infinity or NaN
  // here.
  const double offset = std::nearbyint((value - start) / span * length);
  // NaN is caught before the clamp, which would pass it through to an undefined integer
  // conversion.
  if (std::isnan(offset)) return 0;
  return static_cast<int32_t>(std::clamp(offset, -kMaxOffset, kMaxOffset));
}
}  // namespace

void TPLPlotAxis::Place(int32_t origin_x, int32_t origin_y, int32_t length_x, int32_t length_y) {
  origin_x_ = origin_x;
  origin_y_ = origin_y;
  length_x_ = length_x;
  length_y_ = length_y;
}

void TPLPlotAxis::SelectFont(TPLContext& context) const {
  context.SelectFont(FontIndex);
  context.Canvas().Font.Color = Color;
}

void TPLPlotAxis::Measure(TPLContext& context) {
  SelectFont(context);
  gap_ = context.GetFont(FontIndex).GetHeight() / 2;
  // Room is counted in nines, not taken from real labels, because the ticks are computed only
  // after the axes are placed. Eight digits of 6 units reserve 48.
  const TPLExtent digit = context.TextExtent("9");
  label_width_ = LabelDigits * digit.Width;
  label_height_ = digit.Height;
}

int32_t TPLPlotAxis::ToX(double value) const {
  return origin_x_ + Offset(value, Start, Span, length_x_);
}

int32_t TPLPlotAxis::ToY(double value) const {
  return origin_y_ + Offset(value, Start, Span, length_y_);
}

std::string TPLPlotAxis::FormatLabel(double value) { return Format("%.4G", value); }

void TPLPlotAxis::ComputeTicks() {
  // An empty range is set first, so the early returns below leave nothing to draw.
  first_tick_ = 0;
  last_tick_ = -1;
  const double low = Span >= 0 ? Start : Start + Span;
  const double high = Span >= 0 ? Start + Span : Start;
  // Rounding inwards keeps the ticks within the shown values: 0.5 to 2.7 with step 0.5 and origin
  // 0 gives ticks 1 to 5.
  const double first = std::ceil((low - TickOrigin) / TickStep);
  const double last = std::floor((high - TickOrigin) / TickStep);
  if (!std::isfinite(first) || !std::isfinite(last) || last < first) return;
  // Exactly 10,000 ticks differ by 9,999 and still pass. The bound on the tick numbers keeps the
  // casts below within int32_t.
  if (last - first >= kMaxTicks || std::abs(first) > kMaxOffset || std::abs(last) > kMaxOffset) {
    return;
  }
  first_tick_ = static_cast<int32_t>(first);
  last_tick_ = static_cast<int32_t>(last);
}

void TPLPlotAxis::Process(TPLPhase phase, TPLContext& context) {
  if (phase == phMeasure) {
    SelectFont(context);
    if (TickStep == 0) TickStep = std::abs(Span);
    ComputeTicks();
  } else if (phase == phDraw && ShowLabels) {
    DrawLabels(context);
    // DrawTitle selects no font itself; it uses the one DrawLabels has selected, so it must follow
    // it.
    DrawTitle(context);
  }
}

double TPLPlotAxis::LabelValue(int32_t tick) const {
  const double value = TickValue(tick);
  // Floating-point residue would otherwise be printed: -0.3 + 3 x 0.1 gives about 5.6e-17, which
  // is labelled 0.
  return std::abs(value) < kZeroLabel ? 0 : value;
}

int32_t TPLPlotAxis::LabelStride(TPLContext& context) const {
  // Fewer than two ticks have no neighbour to touch, and no pitch to measure.
  if (last_tick_ <= first_tick_) return 1;
  const bool across = Position == 2 || Position == 3;
  int32_t extent = 0;
  for (int32_t tick = first_tick_; tick <= last_tick_; ++tick) {
    const TPLExtent label = context.TextExtent(FormatLabel(LabelValue(tick)));
    extent = std::max(extent, across ? label.Width : label.Height);
  }
  // Ticks are evenly spaced, so the first two give the pitch. It is negative when the axis runs
  // upwards, hence the abs below.
  const int32_t pitch = across ? ToX(LabelValue(first_tick_ + 1)) - ToX(LabelValue(first_tick_))
                               : ToY(LabelValue(first_tick_ + 1)) - ToY(LabelValue(first_tick_));
  return ::tav::LabelStride(std::abs(pitch), extent + gap_);
}

void TPLPlotAxis::DrawLabels(TPLContext& context) {
  SelectFont(context);
  const int32_t stride = LabelStride(context);
  for (int32_t tick = first_tick_; tick <= last_tick_; ++tick) {
    if ((tick - first_tick_) % stride != 0) continue;
    const double value = LabelValue(tick);
    // The box places an axis with one length 0, so that coordinate stays on the axis line while
    // the other follows the value.
    const int32_t x = ToX(value);
    const int32_t y = ToY(value);
    const std::string label = FormatLabel(value);
    const TPLExtent extent = context.TextExtent(label);
    switch (Position) {
      case 0:
        context.TextOut(x - gap_ - extent.Width, y - extent.Height / 2, label);
        break;
      case 1:
        context.TextOut(x + gap_, y - extent.Height / 2, label);
        break;
      case 2:
        context.TextOut(x - extent.Width / 2, y - gap_ - extent.Height, label);
        break;
      case 3:
        context.TextOut(x - extent.Width / 2, y + gap_, label);
        break;
      default:
        break;
    }
  }
}

void TPLPlotAxis::DrawTitle(TPLContext& context) {
  if (Title.empty()) return;
  const TPLExtent extent = context.TextExtent(Title);
  // A side axis has a negative length_y_, so this starts from its top end. Origin 200, length -180
  // and label height 10 give 5: the title fills 5 to 15, just above a label centred at 20.
  const int32_t side_y = origin_y_ + length_y_ - (3 * label_height_) / 2;
  const int32_t centred_x = origin_x_ + (length_x_ - extent.Width) / 2;
  switch (Position) {
    case 0:
      // A title wider than the label room starts at the room's outer edge and runs on towards the
      // plot; a narrower one ends at the gap.
      context.TextOut(origin_x_ - gap_ - std::min(extent.Width, label_width_), side_y, Title);
      break;
    case 1:
      // The excess width shifts the title left, so a 60-wide title in a room of 40 moves by 20 and
      // still ends at the room's outer edge.
      context.TextOut(origin_x_ + gap_ - std::max(0, extent.Width - label_width_), side_y, Title);
      break;
    case 2:
      context.TextOut(centred_x, origin_y_ - gap_ - label_height_ - extent.Height, Title);
      break;
    case 3:
      context.TextOut(centred_x, origin_y_ + gap_ + label_height_, Title);
      break;
    default:
      break;
  }
}

}  // namespace tav
