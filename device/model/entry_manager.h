#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "device/model/model_item.h"

namespace tav {

class TEntryItem;
class TTreeNode;
class TTreeView;

// Shows one model tree in one tree view and keeps the two in step: nodes exist only for the
// branches that were expanded or that a path went through; items hidden or outside the access
// mask get none; each refresh of the model brings the nodes up to date from the items' change
// flags and keeps the selection on the deepest entry still shown. Takes over the tree view's
// selection, expand, collapse and editing events. GUI thread only.
class TEntryManager {
 public:
  // Clears the tree view and shows the model's root in it.
  TEntryManager(TModelManager& model, TTreeView& tree_view);
  ~TEntryManager();  // before the model manager and the tree view
  TEntryManager(const TEntryManager&) = delete;
  TEntryManager& operator=(const TEntryManager&) = delete;

  TModelManager& Model() const { return model_; }
  TTreeView& TreeView() const { return tree_view_; }
  static TEntryItem& EntryOfNode(const TTreeNode& node);  // of a node that an entry manager built
  TEntryItem& RootEntry() const { return *root_entry_; }
  TEntryItem& GetEntry(int index) const { return *entries_.at(index); }
  int GetEntryCount() const { return static_cast<int>(entries_.size()); }

  // By the model's refresh.
  void Update();
  // The root's caption, ":\\", then the captions below the root down to the selected node, each
  // after a "\"; empty without a selection.
  std::string GetSelectedPath() const;
  void SelectParent();
  // Selects, level by level, the nodes that a path in the form of GetSelectedPath names,
  // building the nodes on its way; ".." names the parent. Ends at the deepest node found; raises
  // when the path names another root.
  void SelectPath(const std::string& path);

  // When the selection or the shown tree changed; not while the model is updating.
  std::function<void(TEntryManager&)> OnChange;
  // At once when an item is taken out of the tree or released, long before the refresh drops its
  // node: whatever shows the item or one below it lets go of their data objects now, which may
  // go next.
  std::function<void(TModelItem&)> OnRemove;
  TInfoEvent InfoCallback;  // kept for the owner

 private:
  friend class TEntryItem;
  // Shows the item of the node's entry on it: all of it, or what its change flags name.
  void SetupNode(TTreeNode& node, bool full);
  TEntryItem& EntryOf(TModelItem& item);  // the item's entry, made when it has none
  void BuildChildNodes(TTreeNode& node);  // when it has none and its item has children
  void FreeReleasedEntries(std::vector<TEntryItem*>& selection);
  void RestoreSelection(const std::vector<TEntryItem*>& selection);

  void TreeChange();
  void TreeExpanding(TTreeNode& node, bool& allow);
  void TreeEdited(TTreeNode& node, std::string& text);

  TModelManager& model_;
  TTreeView& tree_view_;
  std::vector<std::unique_ptr<TEntryItem>> entries_;
  std::unordered_map<const TModelItem*, TEntryItem*> entry_of_item_;
  TEntryItem* root_entry_ = nullptr;
};

}  // namespace tav
