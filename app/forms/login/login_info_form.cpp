/*
 * Builds a progress window that the user cannot close from its border: BorderIcons is 0 and
 * CloseBtn starts disabled, so other code has to enable the button first.
 */
#include "app/forms/login/login_info_form.h"

namespace tav {

TLoginInfoForm::TLoginInfoForm(TComponent* owner) : TForm(owner) {
  SetName("LoginInfoForm");
  SetCaption("Login Info ");
  SetBorderStyle(bsDialog);
  BorderIcons = 0;
  SetPosition(poScreenCenter);
  SetClientSize(420, 300);

  Memo1 = new TMemo(this);
  Memo1->SetBounds(8, 8, 404, 248);
  Memo1->SetReadOnly(true);
  Memo1->ScrollBars = ssVertical;
  TFont font = Memo1->Font();
  // Bold is added to the styles the font already has.
  font.Style |= fsBold;
  Memo1->SetFont(font);
  Memo1->SetParent(this);
  CloseBtn = new TButton(this);
  CloseBtn->SetCaption("Close");
  CloseBtn->SetBounds(172, 266, 75, 25);
  CloseBtn->SetEnabled(false);
  CloseBtn->SetParent(this);
  CloseBtn->OnClick = [this](TComponent&) { Close(); };
}

}  // namespace tav
