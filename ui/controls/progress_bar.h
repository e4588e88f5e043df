#pragma once

#include "ui/control.h"

namespace tav {

// Shows how far an operation has come, from Min to Max.
class TProgressBar : public TControl {
 public:
  explicit TProgressBar(TComponent* owner) : TControl(owner, ckProgressBar) {
    SetBounds(0, 0, 150, 17);
  }

  int Min() const { return min_; }
  int Max() const { return max_; }
  void SetRange(int min, int max);
  int Position() const { return position_; }
  void SetPosition(int position);  // held within the range

 private:
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
};

}  // namespace tav
