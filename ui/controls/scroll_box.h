#pragma once

#include "ui/win_control.h"

namespace tav {

// What a back end that draws a scroll box's bars measures of them.
class TScrollBoxPeer {
 public:
  virtual ~TScrollBoxPeer() = default;
  // How much of the box's width a vertical bar takes, and of its height a horizontal one.
  virtual int ScrollBarWidth() const = 0;
};

// An area whose controls may reach beyond it; it scrolls to show them. Its aligned controls fill
// the part that its scroll bars leave, and reach as far beyond it as their contents need.
class TScrollBox : public TWinControl {
 public:
  explicit TScrollBox(TComponent* owner) : TWinControl(owner, ckScrollBox) {
    SetBounds(0, 0, 185, 41);
  }
  // The least width it keeps for what it shows, in average characters of its font; 0: none.
  int LeastColumns = 0;
  // Shows the area from its top left corner, as a view that it comes to show opens.
  void ScrollToTopLeft() { Changed(asValue); }
  // How far the controls reach: the size of the scrolled area.
  int ContentWidth() const;
  int ContentHeight() const;
  // Controls that grew scroll with the rest: the box keeps its size, and its least width.
  int NeededWidth() const override { return TControl::NeededWidth(); }
  int NeededHeight() const override { return TControl::NeededHeight(); }
  // The area the aligned controls fill: what the scroll bars leave of the box, or what they
  // need where that is more. A bar shows where they need more than the box gives in its
  // direction, less the other bar where that shows.
  TRect ClientRect() const override;
};

}  // namespace tav
