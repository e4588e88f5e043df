/*
 * Builds a dialog with a list box above a row of two buttons. The buttons carry modal results, and
 * a double click sets the same mrOk as the OK button. The modal loop then asks the close query,
 * which refuses mrOk while no entry is selected.
 */
#include "ui/dialogs/select_list_dlg.h"

namespace tav {

TSelectListDlg* SelectListDlg = nullptr;

TSelectListDlg::TSelectListDlg(TComponent* owner) : TForm(owner) {
  SetName("SelectListDlg");
  SetCaption("Dialog");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(283, 195);

  Panel1 = new TPanel(this);
  Panel1->SetHeight(41);
  Panel1->SetAlign(alBottom);
  Panel1->SetParent(this);
  OKBtn = new TButton(this);
  OKBtn->SetCaption("OK");
  OKBtn->SetBounds(104, 8, 75, 25);
  OKBtn->Default = true;
  OKBtn->ModalResult = mrOk;
  OKBtn->SetParent(Panel1);
  CancelBtn = new TButton(this);
  CancelBtn->SetCaption("Cancel");
  CancelBtn->SetBounds(192, 8, 75, 25);
  CancelBtn->Cancel = true;
  CancelBtn->ModalResult = mrCancel;
  CancelBtn->SetParent(Panel1);

  ListBox = new TListBox(this);
  ListBox->SetAlign(alClient);
  ListBox->SetParent(this);
  ListBox->OnDblClick = [this](TComponent&) {
    if (ListBox->ItemIndex() >= 0) SetModalResult(mrOk);
  };
  // Nothing chosen, nothing to confirm.
  OnCloseQuery = [this](TComponent&, bool& can_close) {
    // Cancel passes without a selection; after a refusal TForm::CloseModal sets the result back to
    // mrNone.
    if (ModalResult() == mrOk && ListBox->ItemIndex() < 0) can_close = false;
  };
}

}  // namespace tav
