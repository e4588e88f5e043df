#pragma once

#include "ui/win_control.h"

namespace tav {

// A field for a whole number with up and down arrows. Setting the value, in code or by the
// user, fires OnChange.
class TSpinEdit : public TWinControl {
 public:
  explicit TSpinEdit(TComponent* owner) : TWinControl(owner, ckSpinEdit) {
    SetBounds(0, 0, 65, 23);
  }

  int Value() const { return value_; }
  void SetValue(int value);  // held within the range
  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  void SetRange(int min, int max);

  TNotifyEvent OnChange;

  void UserSetValue(int value);

 protected:
  bool EditsText() const override { return true; }

 private:
  int value_ = 0;
  int min_ = 0;
  int max_ = 100;
};

}  // namespace tav
