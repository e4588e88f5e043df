/*
 * Builds the scan's message window: a read-only memo that fills the space above a bottom panel
 * with the Close button, ready for AddLine as soon as the constructor returns.
 */
#include "app/forms/scan/scan_form.h"

namespace tav {

TScanForm::TScanForm(TComponent* owner) : TForm(owner) {
  SetName("ScanForm");
  SetCaption("Scanning ...");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(360, 260);

  Panel1 = new TPanel(this);
  Panel1->SetBounds(0, 220, 360, 40);
  Panel1->SetAlign(alBottom);
  Panel1->SetParent(this);
  Button1 = new TButton(this);
  Button1->SetCaption("Close");
  // Centred: (360 - 75) / 2, rounded down, is 142.
  Button1->SetBounds(142, 8, 75, 25);
  Button1->SetParent(Panel1);
  Button1->OnClick = [this](TComponent&) { Close(); };
  Memo1 = new TMemo(this);
  Memo1->SetAlign(alClient);
  Memo1->SetReadOnly(true);
  Memo1->ScrollBars = ssVertical;
  Memo1->SetParent(this);
}

}  // namespace tav
