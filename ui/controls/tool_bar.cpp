#include "ui/controls/tool_bar.h"

namespace tav {

TToolBar::TToolBar(TComponent* owner) : TWinControl(owner, ckToolBar) {
  SetBounds(0, 0, 200, 29);
  SetAlign(alTop);
}

void TToolBar::SetImages(TImageList* images) {
  if (images == images_) return;
  images_ = images;
  for (int i = 0; i < ControlCount(); ++i) {
    if (Controls(i)->Kind() != ckToolButton) continue;
    static_cast<TToolButton*>(Controls(i))->Changed(asImages);
  }
}

void TToolBar::AlignControls() {
  int left = 2;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* control = Controls(i);
    if (!control->Visible()) continue;
    const bool separator = control->Kind() == ckToolButton &&
                           static_cast<TToolButton*>(control)->Style == tbsSeparator;
    const int width = separator                         ? 8
                      : control->Kind() == ckToolButton ? ButtonWidth
                                                        : control->Width();
    control->SetBounds(left, (Height() - ButtonHeight) / 2, width, ButtonHeight);
    left += control->Width();  // a button without an image is as wide as its caption
  }
}

TToolButton::TToolButton(TComponent* owner)
    : TControl(owner, ckToolButton), link_([this] {
        SetCaption(Action()->Caption());
        SetEnabled(Action()->Enabled());
        SetVisible(Action()->Visible());
        SetImageIndex(Action()->ImageIndex());
        if (Hint().empty() || Hint() == action_hint_) SetHint(Action()->Hint());
        action_hint_ = Action()->Hint();
        if (Style == tbsCheck) SetDown(Action()->Checked());
      }) {
  SetBounds(0, 0, 23, 22);
}

void TToolButton::SetImageIndex(int index) {
  if (index == image_index_) return;
  image_index_ = index;
  Changed(asImages);
}

void TToolButton::SetDown(bool down) {
  if (down == down_) return;
  down_ = down;
  Changed(asChecked);
}

void TToolButton::Click() {
  if (!Enabled() || Style == tbsSeparator) return;
  if (Style == tbsCheck) SetDown(!down_);
  if (OnClick) {
    OnClick(*this);
  } else {
    link_.Execute();
  }
}

}  // namespace tav
