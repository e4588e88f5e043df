/*
 * Shows a one-line edit modally and moves its text between the control and InputText. FormShow
 * fills the edit at each showing, and FormClose copies it back when the result is mrOk.
 */
#include "ui/dialogs/input_dialog.h"

namespace tav {

TInputDialog::TInputDialog(TComponent* owner) : TForm(owner) {
  SetName("InputDialog");
  SetCaption("Dialog");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(330, 80);

  EdInpStr = new TEdit(this);
  EdInpStr->SetBounds(8, 12, 314, 24);
  EdInpStr->SetParent(this);

  OKBtn = new TButton(this);
  OKBtn->SetCaption("OK");
  OKBtn->SetBounds(166, 47, 75, 25);
  OKBtn->Default = true;
  OKBtn->ModalResult = mrOk;
  OKBtn->SetParent(this);
  CancelBtn = new TButton(this);
  CancelBtn->SetCaption("Cancel");
  CancelBtn->SetBounds(247, 47, 75, 25);
  CancelBtn->Cancel = true;
  CancelBtn->ModalResult = mrCancel;
  CancelBtn->SetParent(this);

  OnShow = [this](TComponent& sender) { FormShow(sender); };
  OnClose = [this](TComponent& sender, TCloseAction& action) { FormClose(sender, action); };
}

bool TInputDialog::Execute() { return ShowModal() == mrOk; }

void TInputDialog::FormShow(TComponent&) {
  // Loaded here and not in the constructor, because the caller sets InputText after the form is
  // created.
  EdInpStr->SetText(InputText);
  SetActiveControl(EdInpStr);
}

void TInputDialog::FormClose(TComponent&, TCloseAction&) {
  // After Cancel the caller's text stays as it was.
  if (ModalResult() == mrOk) InputText = EdInpStr->Text();
}

}  // namespace tav
