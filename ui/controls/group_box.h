#pragma once

#include <algorithm>

#include "ui/win_control.h"

namespace tav {

// A frame with a caption around controls; its client area lies inside the frame, below the
// caption. A caption that its font makes taller than designed moves the contents down by as
// much, and the group grows with them.
class TGroupBox : public TWinControl {
 public:
  static constexpr int kCaptionHeight = 18;  // the room designed for the caption

  explicit TGroupBox(TComponent* owner) : TWinControl(owner, ckGroupBox) {
    SetBounds(0, 0, 185, 105);
  }

  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& caption) { SetControlText(caption); }
  TRect ClientRect() const override {
    return {2, kCaptionHeight + ContentsShift(), Width() - 2, Height() - 2};
  }

 protected:
  // The back end measures the caption's height (its text height).
  int ContentsShift() const override {
    return std::max(TControl::NeededHeight() - kCaptionHeight, 0);
  }
};

}  // namespace tav
