#pragma once

#include "ui/control.h"

namespace tav {

enum TTextLayout { tlTop, tlCenter };  // where the text stands in a label higher than it

// A line of static text; one with OnClick is clicked by the user (a link shows the hand cursor).
class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner) : TControl(owner, ckLabel) { SetBounds(0, 0, 65, 17); }

  void UserClick() {
    if (OnClick) OnClick(*this);
  }

  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& caption) { SetControlText(caption); }
  TAlignment Alignment = taLeftJustify;  // before showing
  TTextLayout Layout = tlCenter;         // before showing
  bool WordWrap = false;                 // before showing
};

}  // namespace tav
