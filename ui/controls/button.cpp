/*
 * Runs a click from code or the user along one path, Click, and lets the link's callback copy the
 * action's caption, enabled and visible state to the button.
 */
#include "ui/controls/button.h"

#include "ui/form.h"

namespace tav {

TButton::TButton(TComponent* owner)
    : TWinControl(owner, ckButton), link_([this] {
        SetCaption(Action()->Caption());
        SetEnabled(Action()->Enabled());
        SetVisible(Action()->Visible());
      }) {
  SetBounds(0, 0, 75, 25);
}

void TButton::Click() {
  if (!Enabled()) return;
  if (OnClick) {
    OnClick(*this);
  } else {
    link_.Execute();
  }
  // Read after the handler, which can thus still choose the result, or set mrNone to leave the
  // form's alone.
  if (ModalResult != mrNone) {
    if (TForm* form = ParentForm()) form->SetModalResult(ModalResult);
  }
}

void TButton::UserMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (Enabled() && OnMouseDown) OnMouseDown(*this, button, shift, x, y);
}

void TButton::UserMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(*this, button, shift, x, y);
}

}  // namespace tav
