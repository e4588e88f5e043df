/*
 * Builds menus as trees of entries below a root entry and reports their changes to the menu's
 * peer. An entry finds its menu by climbing to the root, so changes in a tree outside every menu
 * go nowhere. Ownership and place are separate: parent_ and items_ give the place, while the
 * component owner destroys the entry. A choice ends in Click, whether it comes by a short cut
 * through IsShortCut or straight from a caller.
 */
#include "ui/menu.h"

#include <algorithm>

#include "runtime/exception.h"
#include "ui/application.h"
#include "ui/renderer.h"

namespace tav {

TMenuItem::TMenuItem(TMenuItem* parent)
    : TComponent(parent), parent_(parent), link_([this] {
        // Copies the linked action's state into the entry; each setter returns early on an equal
        // value, so only real differences reach the peer.
        SetCaption(Action()->Caption());
        SetEnabled(Action()->Enabled());
        SetChecked(Action()->Checked());
        SetVisible(Action()->Visible());
        SetImageIndex(Action()->ImageIndex());
        SetHint(Action()->Hint());
      }) {
  parent_->items_.push_back(this);
  EntriesChanged();
}

TMenuItem::TMenuItem(TMenu& menu)
    : TComponent(&menu), parent_(nullptr), menu_(&menu), link_([] {}) {}

TMenuItem::TMenuItem(TComponent* owner, TDetached)
    : TComponent(owner), parent_(nullptr), link_([] {}) {}

TMenuItem::~TMenuItem() {
  // Each owned entry erases itself from items_ in its own destructor, so the list must still
  // exist. What is left afterwards belongs to other owners and is only unlinked, lest it point to
  // a dead parent.
  DestroyComponents();  // the entries below first, while this one is whole
  for (TMenuItem* item : items_) item->parent_ = nullptr;  // those of other owners
  if (!parent_) return;
  std::erase(parent_->items_, this);
  parent_->EntriesChanged();
}

void TMenuItem::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Changed();
}

void TMenuItem::SetHint(const std::string& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  Changed();
}

void TMenuItem::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed();
}

void TMenuItem::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Changed();
}

void TMenuItem::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed();
}

void TMenuItem::SetImageIndex(int index) {
  if (index == image_index_) return;
  image_index_ = index;
  Changed();
}

TMenu* TMenuItem::Menu() const {
  // Only a root entry has menu_ set, so the climb gives nullptr for an entry outside every menu.
  const TMenuItem* item = this;
  while (item->parent_) item = item->parent_;
  return item->menu_;
}

int TMenuItem::IndexOf(const TMenuItem& item) const {
  const auto found = std::find(items_.begin(), items_.end(), &item);
  return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

void TMenuItem::Insert(int index, TMenuItem& item) {
  // The menu_ test keeps out a root entry, which has no parent but belongs to its menu.
  if (item.parent_ || item.menu_) throw Exception("TMenuItem.Insert: entry is in a menu already");
  if (index < 0 || index > Count()) throw Exception("TMenuItem.Insert: index out of range");
  items_.insert(items_.begin() + index, &item);
  item.parent_ = this;
  EntriesChanged();
}

void TMenuItem::Remove(TMenuItem& item) {
  const int index = IndexOf(item);
  if (index < 0) return;
  items_.erase(items_.begin() + index);
  item.parent_ = nullptr;
  EntriesChanged();
}

void TMenuItem::Click() {
  if (!enabled_) return;
  if (OnClick) {
    OnClick(*this);
  } else {
    link_.Execute();
  }
}

void TMenuItem::Changed() {
  if (TMenu* menu = Menu()) menu->ItemChanged(*this);
}

void TMenuItem::EntriesChanged() {
  if (TMenu* menu = Menu()) menu->EntriesChanged(*this);
}

TMenuItem* AddMenuItem(TMenuItem& parent, TAction* action) {
  auto* item = new TMenuItem(&parent);
  if (action) {
    item->SetAction(action);
  } else {
    item->SetCaption("-");
  }
  return item;
}

TMenu::TMenu(TComponent* owner) : TComponent(owner), root_(new TMenuItem(*this)) {}

TMenu::~TMenu() {
  // The peer goes first, so the entries' destructors, which still report to this menu, find none
  // to notify.
  peer_.reset();
  DestroyComponents();
}

namespace {
// Searches depth first and returns the first match. A hidden entry is skipped with all below it; a
// disabled one is still returned, and IsShortCut then gives false without looking further.
TMenuItem* FindShortCut(const TMenuItem& parent, uint16_t short_cut) {
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = parent.Items(i);
    if (!item->Visible()) continue;
    if (item->Action() && item->Action()->ShortCut == short_cut) return item;
    if (TMenuItem* found = FindShortCut(*item, short_cut)) return found;
  }
  return nullptr;
}
}  // namespace

bool TMenu::IsShortCut(uint16_t short_cut) {
  // Zero is ruled out here, as it would match any visible entry whose action has ShortCut 0.
  TMenuItem* item = short_cut != 0 ? FindShortCut(*root_, short_cut) : nullptr;
  if (!item) return false;
  item->Action()->Update();  // a key acts on the state of now, not of the last idle time
  if (!item->Enabled()) return false;
  item->Click();
  return true;
}

TMenuPeer* TMenu::Peer() {
  TApplication* application = Application();
  // With no application or renderer yet, nothing is stored and the next call tries again; after
  // DestroyPeer a call creates a new peer.
  if (!peer_ && application && application->Renderer()) {
    peer_ = application->Renderer()->CreateMenuPeer(*this);
  }
  return peer_.get();
}

void TMenu::ItemChanged(const TMenuItem& item) {
  if (peer_) peer_->ItemChanged(item);
}

void TMenu::EntriesChanged(const TMenuItem& parent) {
  if (peer_) peer_->EntriesChanged(parent);
}

void TPopupMenu::Popup(int screen_x, int screen_y) {
  // The handler runs before the peer is fetched, so entries it changes are in place when the menu
  // shows.
  if (OnPopup) OnPopup(*this);
  if (TMenuPeer* peer = Peer()) peer->Popup(screen_x, screen_y);
}

}  // namespace tav
