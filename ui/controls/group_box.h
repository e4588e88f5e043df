#pragma once

#include "ui/win_control.h"

namespace tav {

// A frame with a caption around controls; its client area lies inside the frame.
class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* owner) : TWinControl(owner, ckGroupBox) {
    SetBounds(0, 0, 185, 105);
  }

  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& caption) { SetControlText(caption); }
  TRect ClientRect() const override { return {2, 18, Width() - 2, Height() - 2}; }
};

}  // namespace tav
