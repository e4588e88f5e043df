/*
 * Keeps a combo box's selected index and text up to date and reports changes along two separate
 * paths. Changes from code or from the item list end in Changed, while the user's choices and
 * typing end in OnChange, so a handler that sets the selection does not fire itself again.
 */
#include "ui/controls/combo_box.h"

namespace tav {

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner, ckComboBox) {
  SetBounds(0, 0, 145, 23);
  items_.OnChange = [this](TStringsChange change, int index) {
    item_index_ = FollowItemIndex(item_index_, change, index);
    Changed(asItems);
  };
}

void TComboBox::SetItemIndex(int index) {
  // With three items, an index of 3 becomes -1: nothing is selected and the text goes empty.
  if (index < -1 || index >= items_.Count()) index = -1;
  item_index_ = index;
  text_ = index >= 0 ? items_[index] : std::string();
  Changed(asSelection);
}

void TComboBox::SetText(const std::string& text) {
  item_index_ = items_.IndexOf(text);
  text_ = text;
  Changed(asSelection);
}

void TComboBox::UserSelect(int index) {
  if (index < -1 || index >= items_.Count() || index == item_index_) return;
  item_index_ = index;
  text_ = index >= 0 ? items_[index] : std::string();
  if (OnChange) OnChange(*this);
}

void TComboBox::UserEditText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  item_index_ = items_.IndexOf(text);
  if (OnChange) OnChange(*this);
}

void HintLongText(TComboBox& combo, size_t long_text) {
  combo.SetHint(combo.Text().size() >= long_text ? combo.Text() : "");
}

}  // namespace tav
