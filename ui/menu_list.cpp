/*
 * Keeps a list of entries that it owns as components and lends to one menu at a time. The order in
 * items_ is also the order after the anchor, so Insert, Delete and MenuListRequest keep both in
 * step. Renumber rebuilds captions from the plain texts whenever positions shift in a numbered
 * list.
 */
#include "ui/menu_list.h"

#include <algorithm>

#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

TMenuListItem::TMenuListItem(TMenuList& list, const std::string& text, TComponent* object)
    : TMenuItem(&list, TDetached{}), text_(text), object_(object) {
  SetCaption(text);
  // The list's OnClick is looked up at the click, so a handler set after the entry was made still
  // counts.
  OnClick = [&list, this](TComponent&) {
    if (list.OnClick) list.OnClick(*this);
  };
}

void TMenuList::Insert(int index, const std::string& text, TComponent* object) {
  if (index < 0 || index > Count()) throw Exception("TMenuList.Insert: index out of range");
  auto* item = new TMenuListItem(*this, text, object);
  items_.insert(items_.begin() + index, item);
  if (anchor_) {
    TMenuItem& menu = *anchor_->Parent();
    // With the anchor at position 2 of its menu, list index 0 goes to 3 and index 1 to 4.
    menu.Insert(menu.IndexOf(*anchor_) + index + 1, *item);
  }
  if (numbered_) Renumber();
}

void TMenuList::Add(const std::string& text, TComponent* object) {
  int index = Count();
  if (Sorted) {
    // The first entry whose text does not sort before it.
    index = static_cast<int>(
        std::partition_point(items_.begin(), items_.end(),
                             [&](const TMenuListItem* item) {
                               return CompareText(item->Text(), text) < 0;
                             }) -
        items_.begin());
  }
  Insert(index, text, object);
}

void TMenuList::Delete(int index) {
  TMenuListItem* item = items_.at(index);
  items_.erase(items_.begin() + index);
  delete item;  // leaves its menu
  if (numbered_) Renumber();
}

void TMenuList::RemoveObject(const TComponent* object) {
  const auto found = std::find_if(items_.begin(), items_.end(),
                                  [&](const TMenuListItem* item) { return item->Object() == object; });
  if (found != items_.end()) Delete(static_cast<int>(found - items_.begin()));
}

void TMenuList::MenuListRequest(TMenuItem& anchor, bool attach) {
  if (attach) {
    if (anchor_) throw Exception("TMenuList.MenuListRequest: menu is already in use");
    TMenuItem& menu = *anchor.Parent();
    const int first = menu.IndexOf(anchor) + 1;
    for (int i = 0; i < Count(); ++i) menu.Insert(first + i, *items_[i]);
    anchor_ = &anchor;
  } else {
    // While detached anchor_ is null, so any release raises.
    if (&anchor != anchor_) {
      throw Exception("TMenuList.MenuListRequest: wrong insert menu item for release");
    }
    for (TMenuListItem* item : items_) anchor_->Parent()->Remove(*item);
    anchor_ = nullptr;
  }
}

void TMenuList::SetNumbered(bool numbered) {
  numbered_ = numbered;
  Renumber();
}

void TMenuList::Renumber() {
  // Less the terminating zero this is 35: index 0 gets "&1", index 9 "&A" and index 34 "&Z". Later
  // entries get two spaces instead.
  constexpr int kNumbers = sizeof(kNumbering) - 1;
  for (int i = 0; i < Count(); ++i) {
    TMenuListItem& item = *items_[i];
    if (!numbered_) {
      item.SetCaption(item.Text());
    } else if (i < kNumbers) {
      item.SetCaption(std::string("&") + kNumbering[i] + " " + item.Text());
    } else {
      item.SetCaption("  " + item.Text());
    }
  }
}

}  // namespace tav
