/*
 * Builds a dialog whose tree shows check and option marks as state images. The buttons carry the
 * modal results, and mouse presses on the tree go to the derived class.
 */
#include "device/config/check_tree_form.h"

namespace tav {

TCheckTreeForm::TCheckTreeForm(TComponent* owner, int ok_left, int cancel_left) : TForm(owner) {
  // The marks by their index: none, box checked and unchecked, option chosen and not.
  StateImg = new TImageList(this);
  // The order must match TCheckMark, whose values index this list: ckChosen, 3, shows
  // radio-checked-symbolic.
  for (const char* icon : {"", "checkbox-checked-symbolic", "checkbox-symbolic",
                           "radio-checked-symbolic", "radio-symbolic"}) {
    StateImg->Add(icon);
  }

  Panel1 = new TPanel(this);
  Panel1->SetHeight(41);
  Panel1->SetAlign(alBottom);
  Panel1->SetParent(this);
  Button1 = new TButton(this);
  Button1->SetCaption("Ok");
  Button1->SetBounds(ok_left, 8, 75, 25);
  Button1->ModalResult = mrOk;
  Button1->SetParent(Panel1);
  Button2 = new TButton(this);
  Button2->SetCaption("Cancel");
  Button2->SetBounds(cancel_left, 8, 75, 25);
  Button2->ModalResult = mrCancel;
  Button2->SetParent(Panel1);

  TreeView = new TTreeView(this);
  TreeView->ReadOnly = true;
  TreeView->SetStateImages(StateImg);
  TreeView->SetAlign(alClient);
  TreeView->SetParent(this);
  TreeView->OnCollapsing = [](TComponent&, TTreeNode*, bool& allow) { allow = false; };
  // The pure virtual TreeViewClick is called only when a press arrives; a call during this
  // constructor could not reach the derived class.
  TreeView->OnMouseDown = [this](TComponent&, TTreeNode* node) { TreeViewClick(node); };
}

}  // namespace tav
