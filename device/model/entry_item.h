#pragma once

#include <memory>
#include <vector>

#include "device/views/view_data.h"

namespace tav {

class TEntryManager;
class TModelItem;
class TTreeNode;

// A model item as one tree presentation shows it: whether its branch is expanded, and the view
// data slot of the window that shows the item (one slot when the item has a view factory).
// Each node of the presentation's tree view has its entry as data.
class TEntryItem {
 public:
  TEntryItem(TEntryManager& manager, TModelItem& item);
  virtual ~TEntryItem() = default;
  TEntryItem(const TEntryItem&) = delete;
  TEntryItem& operator=(const TEntryItem&) = delete;

  TEntryManager& Manager() const { return manager_; }
  TModelItem& Item() const { return item_; }
  bool IsExpanded() const { return expanded_; }

  // Brings the entry's node and the nodes below it up to date with the model's changes.
  void Update(TTreeNode& node);
  // Builds the node's child nodes anew: one per child item that is visible and accessible.
  void AddChildNodes(TTreeNode& node);

  // The slot of the view shown for the entry; the window may set one out of range (no view).
  int ViewIndex() const { return view_index_; }
  void SetViewIndex(int index) { view_index_ = index; }
  int GetViewDataCount() const { return static_cast<int>(view_data_.size()); }
  TViewData* GetViewData() const;  // of the current slot; nullptr when none or out of range
  // Frees the current slot's data and keeps the new one; raises without a current slot.
  void SetViewData(std::unique_ptr<TViewData> data);

 private:
  friend class TEntryManager;

  TEntryManager& manager_;
  TModelItem& item_;
  bool expanded_ = false;
  std::vector<std::unique_ptr<TViewData>> view_data_;
  int view_index_ = 0;
};

}  // namespace tav
