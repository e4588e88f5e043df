/*
 * Draws a dotted line through the middle of the control's bounds, along their longer side, and
 * then lets TPaintBox finish the painting on the same canvas.
 */
#include "ui/controls/dotted_line.h"

namespace tav {

TDottedLine::TDottedLine(TComponent* owner) : TPaintBox(owner) { SetBounds(0, 0, 1, 15); }

void TDottedLine::UserPaint(TCanvas& canvas) {
  canvas.Pen.Color = LineColor;
  canvas.Pen.Style = psDot;
  if (Height() > Width()) {
    canvas.MoveTo(Width() / 2, 0);
    canvas.LineTo(Width() / 2, Height());
  } else {
    canvas.MoveTo(0, Height() / 2);
    canvas.LineTo(Width(), Height() / 2);
  }
  TPaintBox::UserPaint(canvas);
}

}  // namespace tav
