#pragma once

#include "ui/win_control.h"

namespace tav {

// A check box. Setting Checked, in code or by a click, fires OnClick.
class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TComponent* owner) : TWinControl(owner, ckCheckBox) {
    SetBounds(0, 0, 97, 19);
  }

  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& caption) { SetControlText(caption); }
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

  void UserClick() { SetChecked(!checked_); }

 private:
  bool checked_ = false;
};

}  // namespace tav
