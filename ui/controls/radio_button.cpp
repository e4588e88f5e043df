/*
 * Keeps at most one radio button of a parent checked when one is being checked.
 */
#include "ui/controls/radio_button.h"

namespace tav {

void TRadioButton::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Changed(asChecked);
  if (!checked) return;
  if (TWinControl* parent = Parent()) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* sibling = parent->Controls(i);
      if (sibling != this && sibling->Kind() == ckRadioButton) {
        // The sibling returns before its own loop and its OnClick, so this goes no deeper.
        static_cast<TRadioButton*>(sibling)->SetChecked(false);
      }
    }
  }
  if (OnClick) OnClick(*this);
}

}  // namespace tav
