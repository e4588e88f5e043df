#pragma once

#include "ui/action_list.h"
#include "ui/win_control.h"

namespace tav {

class TImageList;

enum TToolButtonStyle { tbsButton, tbsCheck, tbsSeparator };

// A row of tool buttons along the top of a form, laid out left to right.
class TToolBar : public TWinControl {
 public:
  explicit TToolBar(TComponent* owner);

  TImageList* Images() const { return images_; }
  void SetImages(TImageList* images);  // the images of its buttons
  bool ShowCaptions = false;           // before showing
  int ButtonWidth = 23;
  int ButtonHeight = 22;

 protected:
  void AlignControls() override;

 private:
  TImageList* images_ = nullptr;
};

// A button of a tool bar: a click runs OnClick, else the linked action; a check button also
// toggles Down. It shows its image from the tool bar's list, its hint (its caption when it has
// none) as tool tip; a button without an image shows its whole caption instead. The linked
// action's hint is its hint unless it was given one of its own.
class TToolButton : public TControl {
 public:
  explicit TToolButton(TComponent* owner);

  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& caption) { SetControlText(caption); }
  int ImageIndex() const { return image_index_; }
  void SetImageIndex(int index);
  bool Down() const { return down_; }
  void SetDown(bool down);
  TAction* Action() const { return link_.Action(); }
  void SetAction(TAction* action) { link_.SetAction(action); }

  TToolButtonStyle Style = tbsButton;  // before showing

  void Click();  // as the user's click

 private:
  friend class TToolBar;  // shows a change of its images
  TActionLink link_;
  std::string action_hint_;  // the hint the action gave last
  int image_index_ = -1;
  bool down_ = false;
};

}  // namespace tav
