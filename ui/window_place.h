#pragma once

#include "ui/graphics.h"

namespace tav {

// Where a window goes on the screen, as rectangles of its frame in screen pixels: a dialog in the
// middle of the window it belongs to, a tool window beside it, and none beyond the work area (the
// screen without the desktop's panels).

// The frame no larger than the work area, moved into it as little as needed.
TRect FitInto(const TRect& frame, const TRect& work_area);
// Centred on the anchor, then fitted into the work area.
TRect CentredOn(const TRect& frame, const TRect& anchor, const TRect& work_area);
// Right of the anchor where the work area has room there, else left of it, else over it at the
// work area's right edge; level with its top; then fitted into the work area.
TRect Beside(const TRect& frame, const TRect& anchor, const TRect& work_area);

}  // namespace tav
