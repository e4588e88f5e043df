#pragma once

#include "ui/graphics.h"

namespace tav {

// Where a window goes on the screen, as rectangles of its frame in screen pixels: in the middle of
// the window it was opened from, and none beyond the work area (the screen without the desktop's
// panels).

// The frame no larger than the work area, moved into it as little as needed.
TRect FitInto(const TRect& frame, const TRect& work_area);
// Centred on the anchor, then fitted into the work area.
TRect CentredOn(const TRect& frame, const TRect& anchor, const TRect& work_area);
// In the anchor's bottom right corner, then fitted into the work area.
TRect InCornerOf(const TRect& frame, const TRect& anchor, const TRect& work_area);

}  // namespace tav
