/*
 * Keeps one node of the model tree: its links, state bits and the flags that tell what changed
 * since the last refresh. InsertChild and DeleteChild change both sides of a link, children_ and
 * parent_, together. Most setters that the trees show mark flags inside an update bracket, whose
 * end makes the manager's task refresh the trees from those flags and then clear them.
 */
#include "device/model/model_item.h"

#include <algorithm>
#include <typeinfo>

#include "device/model/entry_item.h"
#include "device/model/model_manager.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/text/format.h"

namespace tav {

TModelItem::TModelItem(TModelManager& manager, TModelObject* data_object)
    : manager_(manager), data_object_(data_object) {
  manager_.AddItem(*this);
}

TModelItem::~TModelItem() {
  // Only when construction of a derived item failed: the manager frees listed items itself.
  if (listed_) manager_.RemoveItem(*this);
}

void TModelItem::Release() {
  if (parent_) parent_->RemoveChild(*this);
  // DeleteChild has already closed its bracket here, but the refresh runs in a later step of the
  // manager's task and so still finds the mark. Without a parent no bracket is opened, and the
  // item waits for the next refresh.
  SetState(msReleased, true);
}

// Items below one that was taken out keep their parent links, so their walk ends at that one
// instead of the root. The root itself counts as in the tree.
bool TModelItem::InTree() const {
  const TModelItem* top = this;
  while (top->parent_) top = top->parent_;
  return top == &manager_.Root();
}

std::unique_ptr<TEntryItem> TModelItem::CreateEntry(TEntryManager& entry_manager) {
  return std::make_unique<TEntryItem>(entry_manager, *this);
}

void TModelItem::InsertChild(int index, TModelItem& child) {
  const std::string name = ClassNameOf(typeid(*this));
  if (child.parent_) throw Exception(name + ".InsertChild: Child has a parent");
  if (child.HasState(msReleased)) throw Exception(name + ".InsertChild: Child is released");
  // With 3 children, index 3 appends and 4 raises.
  if (index < 0 || index > GetChildCount()) {
    throw Exception(Format("%s.InsertChild: index out of bounds (%d)", name.c_str(), index));
  }
  TModelUpdate bracket(manager_);
  children_.insert(children_.begin() + index, &child);
  child.parent_ = this;
  child.Change(mcInserted);
  Change(mcChildren);
}

int TModelItem::AddChild(TModelItem& child) {
  const int index = GetChildCount();
  InsertChild(index, child);
  return index;
}

void TModelItem::DeleteChild(int index) {
  TModelItem& child = GetChild(index);
  TModelUpdate bracket(manager_);
  children_.erase(children_.begin() + index);
  child.parent_ = nullptr;
  child.Change(mcRemoved);
  Change(mcChildren);
  // Comes after the links are cut, so InTree is already false for the child and the items below
  // it, and while the bracket is open, so changes the listeners make join the same refresh.
  manager_.ItemRemoved(child);
}

void TModelItem::RemoveChild(TModelItem& child) {
  const auto found = std::find(children_.begin(), children_.end(), &child);
  if (found != children_.end()) DeleteChild(static_cast<int>(found - children_.begin()));
}

TModelItem& TModelItem::GetChild(int index) const {
  const std::string name = ClassNameOf(typeid(*this));
  if (children_.empty()) throw Exception(name + ".GetChild: node has no children");
  if (index < 0 || index >= GetChildCount()) {
    throw Exception(Format("%s.GetChild: index out of bounds (%d)", name.c_str(), index));
  }
  return *children_[index];
}

void TModelItem::SetCaption(const std::string& caption) {
  TModelUpdate bracket(manager_);
  caption_ = caption;
  Change(mcCaption);
}

void TModelItem::SetImageIndex(int index) {
  TModelUpdate bracket(manager_);
  image_index_ = index;
  Change(mcCaption);
}

void TModelItem::SetState(TModelState member, bool include) {
  if (include) {
    state_ |= 1 << member;
  } else {
    state_ &= ~(1 << member);
  }
}

void TModelItem::SetVisible(bool visible) {
  if (visible == GetVisible()) return;
  SetState(msVisible, visible);
  Change(visible ? mcShown : mcHidden);
  if (parent_) parent_->Change(mcChildren);
}

std::string TModelItem::GetInfo(const std::string& name) const {
  std::string text;
  for (const TModelItem* item = this; item && text.empty(); item = item->parent_) {
    if (item->OnGetInfo) item->OnGetInfo(name, text);
  }
  return text;
}

bool TModelItem::HasAccess(int byte_index, uint32_t mask) const {
  if (byte_index < 0 || byte_index > 3) return false;
  // With access byte 0 at 0x7B, mask 0x40 matches and 0x04 does not. For index 1 a mask of 0x0200
  // is shifted down to 0x02 first.
  return (access_[byte_index] & (mask >> (8 * byte_index))) != 0;
}

void TModelItem::SetAccess(int byte_index, uint8_t value) {
  if (byte_index < 0 || byte_index > 3) {
    throw Exception(Format("%s.SetAccess: index out of bounds (%d)",
                           ClassNameOf(typeid(*this)).c_str(), byte_index));
  }
  access_[byte_index] = value;
}

void TModelItem::Assign(const TModelItem& source) {
  data_object_ = source.data_object_;
  image_index_ = source.image_index_;
  // Visibility goes through SetVisible below, which tells the parent's tree of the change.
  constexpr uint8_t visible = 1 << msVisible;
  // The item's own visible bit must stay, or SetVisible would see no difference and set no flag.
  // Own state 1 and source state 2 give 3; SetVisible(false) then makes it 2 and sets mcHidden.
  state_ = static_cast<uint8_t>((source.state_ & ~visible) | (state_ & visible));
  level_mask_ = source.level_mask_;
  access_[0] = source.access_[0];
  SetVisible(source.GetVisible());
  SetCaption(source.caption_);
}

void TModelItem::AssignTree(const TModelItem& source, TModelManager& manager) {
  Assign(source);
  for (const TModelItem* source_child : source.children_) {
    auto* child = new TModelItem(manager, nullptr);
    // The copy goes behind children already present. The source must be another item than this
    // one, as the loop walks source.children_ while this item's list grows.
    AddChild(*child);
    child->AssignTree(*source_child, manager);
  }
}

}  // namespace tav
