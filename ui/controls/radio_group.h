#pragma once

#include <vector>

#include "ui/controls/group_box.h"
#include "ui/strings.h"

namespace tav {

class TRadioButton;

// A group box with one radio button per item, one below the other. Setting ItemIndex, in code
// or by a click, fires OnClick.
class TRadioGroup : public TGroupBox {
 public:
  explicit TRadioGroup(TComponent* owner);

  TStrings& Items() { return items_; }
  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int index);
  TRadioButton* Buttons(int index) const { return buttons_.at(index); }
  // Taller than set by as much as the buttons' texts need beyond their rows.
  int ContentsGrowth() const override;

 protected:
  void AlignControls() override;
  bool LaysOutWidth(const TControl& /*child*/) const override { return true; }

 private:
  static constexpr int kButtonHeight = 19;  // at most, of a row that has more room
  void MakeButtons();

  TStrings items_;
  std::vector<TRadioButton*> buttons_;
  int item_index_ = -1;
};

}  // namespace tav
