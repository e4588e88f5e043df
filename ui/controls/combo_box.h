#pragma once

#include "ui/strings.h"
#include "ui/win_control.h"

namespace tav {

enum TComboBoxStyle { csDropDown, csDropDownList };

// A drop-down list of items, each with an object; csDropDown lets the user type as well.
// Setting ItemIndex in code fires nothing; the user's choice fires OnChange.
class TComboBox : public TWinControl {
 public:
  explicit TComboBox(TComponent* owner);

  TStrings& Items() { return items_; }
  const TStrings& Items() const { return items_; }
  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int index);
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);  // csDropDown; selects the item of that text, if any

  // Whether the list is open; a refresh leaves the selection alone while the user chooses.
  bool DroppedDown() const { return dropped_down_; }

  TComboBoxStyle Style = csDropDownList;  // before showing
  TNotifyEvent OnChange;

  void UserSelect(int index);
  void UserEditText(const std::string& text);  // csDropDown
  void UserDropDown(bool dropped_down) { dropped_down_ = dropped_down; }

 private:
  TStrings items_;
  int item_index_ = -1;
  bool dropped_down_ = false;
};

// Makes the chosen text the list's hint when it has at least long_text characters (more than
// the list shows whole), else the list has no hint.
void HintLongText(TComboBox& combo, size_t long_text);

}  // namespace tav
