#include "ui/controls/button.h"

#include "ui/form.h"

namespace tav {

TButton::TButton(TComponent* owner)
    : TWinControl(owner, ckButton), link_([this] {
        SetCaption(Action()->Caption());
        SetEnabled(Action()->Enabled());
        SetVisible(Action()->Visible());
      }) {
  SetBounds(0, 0, 75, 25);
}

void TButton::Click() {
  if (!Enabled()) return;
  if (OnClick) {
    OnClick(*this);
  } else {
    link_.Execute();
  }
  if (ModalResult != mrNone) {
    if (TForm* form = ParentForm()) form->SetModalResult(ModalResult);
  }
}

}  // namespace tav
