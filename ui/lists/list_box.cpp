/*
 * Keeps the chosen index in step with the items, and tells a choice made in code from the user's.
 */
#include "ui/lists/list_box.h"

namespace tav {

TListBox::TListBox(TComponent* owner) : TWinControl(owner, ckListBox) {
  SetBounds(0, 0, 121, 97);
  items_.OnChange = [this](TStringsChange change, int index) {
    item_index_ = FollowItemIndex(item_index_, change, index);
    Changed(asItems);
  };
}

void TListBox::SetItemIndex(int index) {
  // An index out of range clears the choice here, while UserSelect ignores it.
  if (index < -1 || index >= items_.Count()) index = -1;
  if (index == item_index_) return;
  item_index_ = index;
  Changed(asSelection);
}

void TListBox::UserSelect(int index) {
  if (index < -1 || index >= items_.Count() || index == item_index_) return;
  item_index_ = index;
  if (OnClick) OnClick(*this);
}

}  // namespace tav
