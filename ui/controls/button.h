#pragma once

#include "ui/action_list.h"
#include "ui/win_control.h"

namespace tav {

// A push button. A click runs OnClick, else the linked action, and sets the form's modal result
// when ModalResult is not mrNone.
class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);

  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& caption) { SetControlText(caption); }
  TAction* Action() const { return link_.Action(); }
  void SetAction(TAction* action) { link_.SetAction(action); }

  void Click();  // as the user's click; fires in code as well

  int ModalResult = 0;
  bool Default = false;  // Return clicks it
  bool Cancel = false;   // Escape clicks it

 private:
  TActionLink link_;
};

}  // namespace tav
