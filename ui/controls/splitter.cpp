/*
 * Turns a drag of the bar into a new size for the neighbour it touches. The neighbour is not
 * stored but looked up from the current bounds at each UserMove, so it must lie flush against the
 * bar by then.
 */
#include "ui/controls/splitter.h"

#include <algorithm>

#include "ui/win_control.h"

namespace tav {

TSplitter::TSplitter(TComponent* owner) : TControl(owner, ckSplitter) {
  SetBounds(0, 0, 3, 100);
  SetAlign(alLeft);
}

// Gives the first visible sibling of the same alignment whose edge lies exactly on the bar's; null
// when the bar is not aligned to a side.
TControl* TSplitter::ResizedControl() const {
  if (!Parent()) return nullptr;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    TControl* control = Parent()->Controls(i);
    if (control == this || control->Align() != Align() || !control->Visible()) continue;
    const TRect& bounds = control->BoundsRect();
    const bool touches = (Align() == alLeft && bounds.Right == Left()) ||
                         (Align() == alRight && bounds.Left == BoundsRect().Right) ||
                         (Align() == alTop && bounds.Bottom == Top()) ||
                         (Align() == alBottom && bounds.Top == BoundsRect().Bottom);
    if (touches) return control;
  }
  return nullptr;
}

void TSplitter::UserMove(int delta) {
  TControl* control = ResizedControl();
  if (!control || delta == 0) return;
  const bool horizontal = Align() == alLeft || Align() == alRight;
  const bool grows_with_delta = Align() == alLeft || Align() == alTop;
  const int size =
      (horizontal ? control->Width() : control->Height()) + (grows_with_delta ? delta : -delta);
  const int room = horizontal ? Parent()->ClientWidth() : Parent()->ClientHeight();
  // With room 400 and MinSize 30 the size stays within 30 to 370; the inner max keeps the upper
  // bound from falling below the lower, which std::clamp needs.
  const int new_size = std::clamp(size, MinSize, std::max(MinSize, room - MinSize));
  if (horizontal) {
    control->SetWidth(new_size);
  } else {
    control->SetHeight(new_size);
  }
  if (OnMoved) OnMoved(*this);
}

}  // namespace tav
