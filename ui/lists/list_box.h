#pragma once

#include "ui/strings.h"
#include "ui/win_control.h"

namespace tav {

// A list of items, each with an object. Setting ItemIndex in code fires nothing; the user's
// choice fires OnClick.
class TListBox : public TWinControl {
 public:
  explicit TListBox(TComponent* owner);

  TStrings& Items() { return items_; }
  const TStrings& Items() const { return items_; }
  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int index);

  void UserSelect(int index);

 private:
  TStrings items_;
  int item_index_ = -1;
};

}  // namespace tav
