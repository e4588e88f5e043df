#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/action_list.h"
#include "ui/component.h"

namespace tav {

class TImageList;
class TMenu;

// One entry of a menu; owned by its parent entry, or by a component of its own that inserts it
// into menus and takes it out again (Insert, Remove). The caption "-" makes a separator.
class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TMenuItem* parent);
  ~TMenuItem() override;  // entries of other owners leave it

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);  // fires nothing
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  int ImageIndex() const { return image_index_; }
  void SetImageIndex(int index);
  // The short help shown while the pointer rests on the entry; a linked action's.
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  TAction* Action() const { return link_.Action(); }
  void SetAction(TAction* action) { link_.SetAction(action); }
  bool IsSeparator() const { return caption_ == "-"; }

  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const { return items_.at(index); }
  TMenuItem* Parent() const { return parent_; }
  TMenu* Menu() const;  // the menu the entry is in
  int IndexOf(const TMenuItem& item) const;  // -1 when it is not an entry of this one
  // Puts an entry that has no parent among this one's at index (0 to Count()); raises for
  // another index.
  void Insert(int index, TMenuItem& item);
  void Remove(TMenuItem& item);  // takes an entry of this one out; it keeps its owner

  TNotifyEvent OnClick;

  void Click();  // as the user's choice: OnClick, else the linked action

 protected:
  // An entry of an owner that is no menu entry, outside every menu until inserted.
  struct TDetached {};
  TMenuItem(TComponent* owner, TDetached);

 private:
  friend class TMenu;
  explicit TMenuItem(TMenu& menu);  // a menu's root entry
  void Changed();                   // this entry's caption or state
  void EntriesChanged();            // entries came or went

  TMenuItem* parent_;
  TMenu* menu_ = nullptr;  // set on the root entry only
  std::vector<TMenuItem*> items_;
  std::string caption_;
  std::string hint_;
  bool enabled_ = true;
  bool checked_ = false;
  bool visible_ = true;
  int image_index_ = -1;
  TActionLink link_;
};

// The back end's side of a menu.
class TMenuPeer {
 public:
  virtual ~TMenuPeer() = default;
  virtual void ItemChanged(const TMenuItem& item) = 0;       // its caption or state
  virtual void EntriesChanged(const TMenuItem& parent) = 0;  // entries of parent came or went
  virtual void Popup(int screen_x, int screen_y) = 0;
};

// A new entry at the end of parent's: linked to the action, or a separator for nullptr.
TMenuItem* AddMenuItem(TMenuItem& parent, TAction* action);

// A menu: its entries hang below Items(), the root entry.
class TMenu : public TComponent {
 public:
  explicit TMenu(TComponent* owner);
  ~TMenu() override;

  TMenuItem& Items() { return *root_; }
  TImageList* Images = nullptr;  // before showing

  // Clicks the visible entry whose action has the short cut (KeyShortCut); true when the action
  // ran.
  bool IsShortCut(uint16_t short_cut);

  TMenuPeer* Peer();  // created on first use when a back end shows windows
  void DestroyPeer() { peer_.reset(); }

 private:
  friend class TMenuItem;
  void ItemChanged(const TMenuItem& item);
  void EntriesChanged(const TMenuItem& parent);

  TMenuItem* root_;
  std::unique_ptr<TMenuPeer> peer_;
};

// The menu bar of a form (TForm::SetMenu).
class TMainMenu : public TMenu {
 public:
  explicit TMainMenu(TComponent* owner) : TMenu(owner) {}
};

// A menu that pops up at the mouse, from a control's PopupMenu or in code.
class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(TComponent* owner) : TMenu(owner) {}

  void Popup(int screen_x, int screen_y);  // fires OnPopup, then shows the menu
  TNotifyEvent OnPopup;
};

}  // namespace tav
