#pragma once

#include "ui/win_control.h"

namespace tav {

// An area whose controls may reach beyond it; it scrolls to show them.
class TScrollBox : public TWinControl {
 public:
  explicit TScrollBox(TComponent* owner) : TWinControl(owner, ckScrollBox) {
    SetBounds(0, 0, 185, 41);
  }
  // How far the controls reach: the size of the scrolled area.
  int ContentWidth() const;
  int ContentHeight() const;
  // Controls that grew scroll with the rest: the box keeps its width.
  int NeededWidth() const override { return TControl::NeededWidth(); }
};

}  // namespace tav
