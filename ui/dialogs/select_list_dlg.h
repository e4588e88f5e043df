#pragma once

#include "ui/controls/button.h"
#include "ui/controls/panel.h"
#include "ui/form.h"
#include "ui/lists/list_box.h"
#include "ui/strings.h"

namespace tav {

// "Dialog": picks one entry of a list that the caller fills (texts with their objects) before
// Execute, and sets the caption of. A double click on an entry confirms it; OK without a chosen
// entry keeps the dialog open.
class TSelectListDlg : public TForm {
 public:
  explicit TSelectListDlg(TComponent* owner);

  bool Execute() { return ShowModal() == mrOk; }  // true when closed with OK
  TStrings& GetItems() { return ListBox->Items(); }
  int GetItemIndex() const { return ListBox->ItemIndex(); }

  TListBox* ListBox;
  TPanel* Panel1;
  TButton* OKBtn;
  TButton* CancelBtn;
};

// The one list selection dialog; nullptr until the start-up creates it.
extern TSelectListDlg* SelectListDlg;

}  // namespace tav
