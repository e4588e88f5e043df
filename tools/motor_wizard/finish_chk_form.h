#pragma once

#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/label.h"
#include "ui/controls/panel.h"
#include "ui/form.h"
#include "ui/lists/list_view.h"

namespace tav {

class TMotWizManager;

// The motor wizard's change check: one row per wizard parameter whose recommendation differs
// from the value it will write, with the drive's and the wizard's value side by side. OK makes
// the recommendation of every checked row the value to write.
class TFinishChkForm : public TForm {
 public:
  explicit TFinishChkForm(TComponent* owner);

  // Sets the texts and lists the manager's change list, every row checked, each row's Data its
  // wizard parameter.
  void Fill(TMotWizManager& manager);

  void SelectAllBtnClick();
  void DeselectAllBtnClick();
  void Button3Click();
  // The legend's boxes show a fixed state.
  void SelectedChkBoxClick() { SelectedChkBox->SetChecked(true); }
  void NotSelectedChkBoxClick() { NotSelectedChkBox->SetChecked(false); }

  TPanel* Panel3;
  TPanel* Panel6;
  TPanel* Panel8;
  TPanel* InfoPanel;
  TLabel* InfoTextLabel;
  TPanel* Panel1;
  TCheckBox* SelectedChkBox;
  TCheckBox* NotSelectedChkBox;
  TListView* ListView1;
  TButton* SelectAllBtn;
  TButton* DeselectAllBtn;
  TButton* Button3;
  TButton* CancelBtn;

 private:
  void CheckAll(bool checked);
};

}  // namespace tav
