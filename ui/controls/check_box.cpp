/*
 * Tells the peer, then fires OnClick, on a real change only.
 */
#include "ui/controls/check_box.h"

namespace tav {

void TCheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Changed(asChecked);
  if (OnClick) OnClick(*this);
}

}  // namespace tav
