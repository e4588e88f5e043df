#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/menu.h"

namespace tav {

class TMenuList;

// One entry of a menu list: stands for an object (a window, or none) under a text.
class TMenuListItem : public TMenuItem {
 public:
  TMenuListItem(TMenuList& list, const std::string& text, TComponent* object);

  const std::string& Text() const { return text_; }  // the caption without its number
  TComponent* Object() const { return object_; }

 private:
  std::string text_;
  TComponent* object_;
};

// A list of menu entries that several windows share: whichever window is active attaches the
// entries after an anchor entry of its menu, where they stay until it detaches them. Entries
// may be kept sorted by text and numbered with hot keys. GUI thread only.
class TMenuList : public TComponent {
 public:
  // The characters that number the first entries.
  static constexpr char kNumbering[] = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

  explicit TMenuList(TComponent* owner) : TComponent(owner) {}

  int Count() const { return static_cast<int>(items_.size()); }
  TMenuListItem* Items(int index) const { return items_.at(index); }
  TMenuItem* Anchor() const { return anchor_; }

  // Index 0 to Count(); another raises "TMenuList.Insert: index out of range".
  void Insert(int index, const std::string& text, TComponent* object);
  // At the end, or in the order of the texts without regard to case when Sorted.
  void Add(const std::string& text, TComponent* object);
  void Delete(int index);
  void RemoveObject(const TComponent* object);  // the first entry of the object, if any
  // Attaching puts the entries after the anchor, in the anchor's menu, and raises
  // "TMenuList.MenuListRequest: menu is already in use" while attached; detaching takes them
  // out and raises "TMenuList.MenuListRequest: wrong insert menu item for release" for an
  // anchor other than the attached one.
  void MenuListRequest(TMenuItem& anchor, bool attach);
  bool Numbered() const { return numbered_; }
  void SetNumbered(bool numbered);

  bool Sorted = false;  // before the first entry
  std::function<void(TMenuListItem& item)> OnClick;

 private:
  void Renumber();

  std::vector<TMenuListItem*> items_;  // owned as components
  TMenuItem* anchor_ = nullptr;
  bool numbered_ = false;
};

}  // namespace tav
