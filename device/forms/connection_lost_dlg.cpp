/*
 * Builds the dialog wholly in its constructor and handles no events: each button carries its
 * answer in ModalResult, which the caller reads.
 */
#include "device/forms/connection_lost_dlg.h"

namespace tav {

TConnectionLostDlg::TConnectionLostDlg(TComponent* owner) : TForm(owner) {
  SetName("ConnectionLostDlg");
  SetCaption("Connection Lost");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(340, 122);

  MsgLabel = new TLabel(this);
  MsgLabel->SetCaption("Connection Lost!");
  MsgLabel->WordWrap = true;
  MsgLabel->SetBounds(16, 16, 308, 56);
  MsgLabel->SetParent(this);

  GoOfflineBtn = new TButton(this);
  GoOfflineBtn->SetCaption("Go Offline");
  GoOfflineBtn->SetBounds(148, 86, 85, 25);
  GoOfflineBtn->Default = true;
  // The default button gives mrCancel while the button marked Cancel gives mrRetry, so callers
  // must go by the result and not by the button's role.
  GoOfflineBtn->ModalResult = mrCancel;
  GoOfflineBtn->SetParent(this);

  RetryBtn = new TButton(this);
  RetryBtn->SetCaption("Retry");
  RetryBtn->SetBounds(239, 86, 85, 25);
  RetryBtn->Cancel = true;
  RetryBtn->ModalResult = mrRetry;
  RetryBtn->SetParent(this);
}

}  // namespace tav
