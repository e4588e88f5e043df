/*
 * Hands painting and mouse input to the handlers that are set; an override that still wants them
 * must call the base method.
 */
#include "ui/controls/paint_box.h"

namespace tav {

void TPaintBox::UserPaint(TCanvas& canvas) {
  if (OnPaint) OnPaint(*this, canvas);
}

void TPaintBox::UserMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(*this, button, shift, x, y);
}

void TPaintBox::UserMouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(*this, shift, x, y);
}

void TPaintBox::UserMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(*this, button, shift, x, y);
  // The click follows OnMouseUp, and the release point is not looked at.
  if (button == mbLeft && OnClick) OnClick(*this);
}

}  // namespace tav
