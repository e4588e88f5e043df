#pragma once

#include "ui/action_list.h"
#include "ui/win_control.h"

namespace tav {

// A push button. A click runs OnClick, else the linked action, and sets the form's modal result
// when ModalResult is not mrNone. Pressing and releasing a mouse button on it fire OnMouseDown and
// OnMouseUp around the click, so that a handler can act for as long as the button is held.
class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);

  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& caption) { SetControlText(caption); }
  TAction* Action() const { return link_.Action(); }
  void SetAction(TAction* action) { link_.SetAction(action); }

  void Click();  // as the user's click; fires in code as well
  // The user pressed a mouse button on it: only while enabled.
  void UserMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  // The user released it: always, so that what a press began ends even when the press disabled
  // the button.
  void UserMouseUp(TMouseButton button, TShiftState shift, int x, int y);

  int ModalResult = 0;
  bool Default = false;  // Return clicks it
  bool Cancel = false;   // Escape clicks it
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;

 private:
  TActionLink link_;
};

}  // namespace tav
