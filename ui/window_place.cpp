/*
 * Places a frame by its anchor, then has FitInto shrink and shift it into the work area.
 */
#include "ui/window_place.h"

#include <algorithm>

namespace tav {

namespace {

TRect MovedTo(const TRect& frame, int left, int top) {
  return {left, top, left + frame.Width(), top + frame.Height()};
}

}  // namespace

TRect FitInto(const TRect& frame, const TRect& work_area) {
  // Shrunk first, so that the bounds given to clamp stay in order: 1200 wide in 0 to 1000 becomes
  // 1000 wide at 0.
  const int width = std::min(frame.Width(), work_area.Width());
  const int height = std::min(frame.Height(), work_area.Height());
  const int left = std::clamp(frame.Left, work_area.Left, work_area.Right - width);
  const int top = std::clamp(frame.Top, work_area.Top, work_area.Bottom - height);
  return {left, top, left + width, top + height};
}

TRect CentredOn(const TRect& frame, const TRect& anchor, const TRect& work_area) {
  // A frame wider than the anchor overhangs it on both sides: 300 over 200 starts 50 to its left.
  return FitInto(MovedTo(frame, anchor.Left + (anchor.Width() - frame.Width()) / 2,
                         anchor.Top + (anchor.Height() - frame.Height()) / 2),
                 work_area);
}

TRect InCornerOf(const TRect& frame, const TRect& anchor, const TRect& work_area) {
  return FitInto(MovedTo(frame, anchor.Right - frame.Width(), anchor.Bottom - frame.Height()),
                 work_area);
}

}  // namespace tav
