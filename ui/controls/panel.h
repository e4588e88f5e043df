#pragma once

#include "ui/win_control.h"

namespace tav {

enum TBevelCut { bvNone, bvLowered, bvRaised };

// A plain area that holds controls, with an optional caption in its middle.
class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner) : TWinControl(owner, ckPanel) { SetBounds(0, 0, 185, 41); }

  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& caption) { SetControlText(caption); }
  TBevelCut BevelOuter = bvRaised;  // before showing
  // Its width or height changed, its children laid out anew; not while its window is freed.
  TNotifyEvent OnResize;

 protected:
  void Resized() override {
    TWinControl::Resized();
    if (OnResize && !Destroying()) OnResize(*this);
  }
};

}  // namespace tav
