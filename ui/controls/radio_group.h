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

 protected:
  void AlignControls() override;
  bool LaysOutWidth(const TControl& /*child*/) const override { return true; }

 private:
  void MakeButtons();

  TStrings items_;
  std::vector<TRadioButton*> buttons_;
  int item_index_ = -1;
};

}  // namespace tav
