#pragma once

#include "ui/win_control.h"

namespace tav {

// One of a set of choices: checking it, in code or by a click, unchecks the radio buttons
// beside it (which fire nothing) and fires its OnClick.
class TRadioButton : public TWinControl {
 public:
  explicit TRadioButton(TComponent* owner) : TWinControl(owner, ckRadioButton) {
    SetBounds(0, 0, 113, 19);
  }

  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& caption) { SetControlText(caption); }
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

  void UserClick() { SetChecked(true); }

 private:
  bool checked_ = false;
};

}  // namespace tav
