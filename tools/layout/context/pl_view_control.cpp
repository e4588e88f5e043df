/*
 * Shows a document through a view context that borrows a canvas for the length of one layout or
 * paint. Layout measures on a screen canvas, as it runs outside painting; UserPaint draws the
 * stored result.
 */
#include "tools/layout/context/pl_view_control.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/application.h"

namespace tav {

namespace {
// A size in layout units, rounded; out-of-range and NaN sizes clamp.
int32_t RoundedExtent(double extent) {
  // NaN passes through std::clamp, and converting it to an integer is undefined.
  if (std::isnan(extent)) return 0;
  constexpr double highest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::nearbyint(std::clamp(extent, -highest, highest)));
}
}  // namespace

template <typename Work>
void TPLViewControl::On(TCanvas& canvas, Work&& work) {
  context_.SetCanvas(&canvas);
  try {
    work();
  } catch (...) {
    // The context must let go of the canvas on failure too: the one Layout passes is destroyed
    // when Layout returns or throws.
    context_.SetCanvas(nullptr);
    throw;
  }
  context_.SetCanvas(nullptr);
}

void TPLViewControl::SetScale(int32_t units, int32_t pixels) {
  units_ = units;
  pixels_ = pixels;
  if (Width() <= 0 || Height() <= 0) {
    scale_pending_ = true;
    return;
  }
  // SetScale(100, 10) on a control 500 pixels wide gives a ratio of 0.1 and an extent of 5000
  // units.
  const double ratio = static_cast<double>(pixels) / units;
  const TPoint extent{RoundedExtent(Width() / ratio), RoundedExtent(Height() / ratio)};
  context_.SetLogicalArea(extent, {0, 0}, extent);
  context_.SetDeviceArea({0, 0}, {Width(), Height()});
  scale_pending_ = false;
}

void TPLViewControl::ScrollTo(int32_t x, int32_t y) {
  context_.ScrollOrigin = {x, y};
  Layout();
}

void TPLViewControl::Layout() {
  const std::unique_ptr<TCanvas> canvas = RequireApplication().CreateScreenCanvas();
  On(*canvas, [this] { context_.Layout(); });
}

void TPLViewControl::UserPaint(TCanvas& canvas) {
  canvas.Brush = {clWhite, bsSolid};
  canvas.FillRect({0, 0, Width(), Height()});
  On(canvas, [this] { context_.Paint(); });
  TPaintBox::UserPaint(canvas);
}

void TPLViewControl::Resized() {
  TPaintBox::Resized();
  // A pending scale implies that SetScale has stored units_ and pixels_, so their initial zeros
  // are not used here.
  if (Width() > 0 && Height() > 0 && scale_pending_) SetScale(units_, pixels_);
  if (OnResize) OnResize(*this);
}

}  // namespace tav
