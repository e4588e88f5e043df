/*
 * Builds one radio button per item and shares the group's height among them. Any change of the
 * items frees all buttons and makes new ones, which drops the choice. A choice made by the user or
 * by SetItemIndex runs through the button's OnClick, where item_index_ is set before the group's
 * OnClick fires.
 */
#include "ui/controls/radio_group.h"

#include <algorithm>
#include <utility>

#include "ui/controls/radio_button.h"

namespace tav {

TRadioGroup::TRadioGroup(TComponent* owner) : TGroupBox(owner) {
  items_.OnChange = [this](TStringsChange, int) { MakeButtons(); };
}

void TRadioGroup::SetItemIndex(int index) {
  if (index < -1 || index >= static_cast<int>(buttons_.size())) index = -1;
  if (index == item_index_) return;
  if (index < 0) {
    // item_index_ is valid here, since -1 to -1 returned above. Unchecking fires no OnClick, so
    // the index is reset by hand.
    buttons_[item_index_]->SetChecked(false);
    item_index_ = -1;
    return;
  }
  buttons_[index]->SetChecked(true);  // its click sets item_index_ and fires OnClick
}

void TRadioGroup::MakeButtons() {
  // Out of the list first: each freed button realigns the group, which must not see it.
  const std::vector<TRadioButton*> old = std::exchange(buttons_, {});
  for (TRadioButton* button : old) delete button;
  item_index_ = -1;
  for (int i = 0; i < items_.Count(); ++i) {
    auto* button = new TRadioButton(this);
    button->SetCaption(items_[i]);
    button->OnClick = [this, i](TComponent&) {
      item_index_ = i;
      if (OnClick) OnClick(*this);
    };
    button->SetParent(this);
    buttons_.push_back(button);
  }
  Realign();
}

int TRadioGroup::ContentsGrowth() const {
  int row = 0;
  for (const TRadioButton* button : buttons_) row = std::max(row, button->NeededHeight());
  const int rows = row * static_cast<int>(buttons_.size());
  const int designed = DesignHeight() - kCaptionHeight - 4;  // inside the frame
  // Four buttons that need 25 each take 100; a group designed 105 high has 105 - 18 - 4 = 83
  // inside and grows by 17.
  return TGroupBox::ContentsGrowth() + std::max(rows - designed, 0);
}

void TRadioGroup::AlignControls() {
  const TRect client = ClientRect();
  const int count = static_cast<int>(buttons_.size());
  // Also keeps the division below from a count of 0.
  if (count == 0) return;
  const int row = client.Height() / count;
  for (int i = 0; i < count; ++i) {
    // At most kButtonHeight, unless the button needs more, and centred in its row.
    const int height = std::max(std::min(row, kButtonHeight), buttons_[i]->NeededHeight());
    buttons_[i]->SetBounds(client.Left + 6, client.Top + i * row + (row - height) / 2,
                           client.Width() - 12, height);
  }
}

}  // namespace tav
