#pragma once

#include <functional>

#include "ui/canvas.h"
#include "ui/control.h"
#include "ui/keys.h"

namespace tav {

using TPaintEvent = std::function<void(TComponent& sender, TCanvas& canvas)>;
using TMouseMoveEvent = std::function<void(TComponent& sender, TShiftState shift, int x, int y)>;

// An area a custom control paints itself: OnPaint draws on the canvas whenever the back end
// shows it; Invalidate asks for that. A left button's release is a click (OnClick).
class TPaintBox : public TControl {
 public:
  explicit TPaintBox(TComponent* owner) : TControl(owner, ckPaintBox) { SetBounds(0, 0, 105, 105); }

  void Invalidate() { Changed(asPaint); }

  TPaintEvent OnPaint;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;

  virtual void UserPaint(TCanvas& canvas);  // a control that paints itself overrides it
  // A control that takes the mouse itself overrides these.
  virtual void UserMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void UserMouseMove(TShiftState shift, int x, int y);
  virtual void UserMouseUp(TMouseButton button, TShiftState shift, int x, int y);
};

}  // namespace tav
