#pragma once

#include "ui/win_control.h"

namespace tav {

// An area whose controls may reach beyond it; it scrolls to show them. Its aligned controls fill
// it, and reach as far beyond it as their contents need.
class TScrollBox : public TWinControl {
 public:
  explicit TScrollBox(TComponent* owner) : TWinControl(owner, ckScrollBox) {
    SetBounds(0, 0, 185, 41);
  }
  // The least width it keeps for what it shows, in average characters of its font; 0: none.
  int LeastColumns = 0;
  // How far the controls reach: the size of the scrolled area.
  int ContentWidth() const;
  int ContentHeight() const;
  // Controls that grew scroll with the rest: the box keeps its size, and its least width.
  int NeededWidth() const override { return TControl::NeededWidth(); }
  int NeededHeight() const override { return TControl::NeededHeight(); }
  // The area the aligned controls fill: the box, or what they need where that is more.
  TRect ClientRect() const override;
};

}  // namespace tav
