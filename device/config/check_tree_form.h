#pragma once

#include "ui/controls/button.h"
#include "ui/controls/panel.h"
#include "ui/form.h"
#include "ui/image_list.h"
#include "ui/lists/tree_view.h"

namespace tav {

// A dialog of a check tree over OK and Cancel: the tree shows the marks of TCheckMark, never
// collapses, and hands each mouse press on a node to TreeViewClick.
class TCheckTreeForm : public TForm {
 public:
  // The buttons stand at those lefts on the panel.
  TCheckTreeForm(TComponent* owner, int ok_left, int cancel_left);

  // The user presses the mouse on a node (nullptr: on no node).
  virtual void TreeViewClick(TTreeNode* node) = 0;

  TTreeView* TreeView;
  TImageList* StateImg;
  TPanel* Panel1;
  TButton* Button1;
  TButton* Button2;
};

}  // namespace tav
