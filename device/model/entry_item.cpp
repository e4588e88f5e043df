/*
 * Brings a branch of the tree view in line with the model, working from the top down: outdated
 * child nodes go, an expanded branch gets new ones, the node itself is refreshed, and the children
 * follow through their own entries. The expanded state lives in the entry and not in the node, so
 * it survives the rebuilding.
 */
#include "device/model/entry_item.h"

#include "device/model/entry_manager.h"
#include "device/model/model_item.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "ui/lists/tree_view.h"

namespace tav {

TEntryItem::TEntryItem(TEntryManager& manager, TModelItem& item) : manager_(manager), item_(item) {
  if (item.ViewFactory()) view_data_.resize(1);
}

void TEntryItem::Update(TTreeNode& node) {
  if (node.Data != this) throw Exception("TEntryItem.Update: internal error - node mismatch");
  if (node.Count() > 0 && (item_.ChangeFlags() & mcChildren)) node.DeleteChildren();
  // A collapsed branch stays without nodes here; the manager builds them when it is opened.
  if (node.Count() == 0 && expanded_) AddChildNodes(node);
  manager_.SetupNode(node, false);
  // This also reaches nodes just added, so a deeper branch whose entry is still expanded is
  // rebuilt as well.
  for (int i = 0; i < node.Count(); ++i) {
    TTreeNode& child = *node.Item(i);
    TEntryManager::EntryOfNode(child).Update(child);
  }
}

void TEntryItem::AddChildNodes(TTreeNode& node) {
  node.DeleteChildren();
  for (int i = 0; i < item_.GetChildCount(); ++i) {
    TModelItem& child = item_.GetChild(i);
    // The guest bit is passed on only for a child whose own level mask has it; for others it is
    // taken out of the mask.
    const uint8_t mask = child.LevelMask() & LevelGuestAccess
                             ? DefaultAccessMask
                             : DefaultAccessMask & ~LevelGuestAccess;
    if (!child.GetVisible() || !child.HasAccess(0, mask)) continue;
    TTreeNode* child_node = node.TreeView().AddChild(&node, child.Caption());
    // Data must be set first, as SetupNode gets the entry from it.
    child_node->Data = &manager_.EntryOf(child);
    manager_.SetupNode(*child_node, true);
  }
}

TViewData* TEntryItem::GetViewData() const {
  // An item without a view factory has no slots, so even the initial index 0 is out of range.
  if (view_index_ < 0 || view_index_ >= GetViewDataCount()) return nullptr;
  return view_data_[view_index_].get();
}

void TEntryItem::SetViewData(std::unique_ptr<TViewData> data) {
  if (view_index_ < 0 || view_index_ >= GetViewDataCount()) {
    throw Exception(Format("TEntryItem.SetViewData: no view data slot %d", view_index_));
  }
  view_data_[view_index_] = std::move(data);
}

}  // namespace tav
