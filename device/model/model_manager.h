#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav {

class TEntryManager;
class TImageList;
class TModelItem;

// The program's tree of things the user can open: the project root, the devices under it and
// their services' entries. Changes are collected between BeginUpdate and EndUpdate; after the
// outermost EndUpdate the task "ModelManager" of the main scheduler refreshes every attached
// tree presentation once, in its step of the round after the one that saw the end, so that
// changes made meanwhile by other tasks join the same refresh. GUI thread only.
class TModelManager {
 public:
  // The images of the tree views, not owned: the main window's list, shared by other trees.
  explicit TModelManager(TImageList* images);
  ~TModelManager();  // frees every item; the entry managers must be gone before
  TModelManager(const TModelManager&) = delete;
  TModelManager& operator=(const TModelManager&) = delete;

  TModelItem& Root() const { return *root_; }
  TImageList* Images() const { return images_; }
  TModelItem& GetItem(int index) const { return *items_.at(index); }  // in creation order
  int GetItemCount() const { return static_cast<int>(items_.size()); }

  void AddEntryManager(TEntryManager& entry_manager);
  void RemoveEntryManager(TEntryManager& entry_manager);

  // Raises during a refresh.
  void BeginUpdate();
  void EndUpdate();
  // From the first BeginUpdate until the refresh begins.
  bool Updating() const { return updating_; }
  bool Refreshing() const { return refreshing_; }

  // Brings every tree presentation up to date and frees the released items; nothing while an
  // update bracket is open. Always ends: a presentation that fails is logged.
  void Refresh();

  std::function<void(TModelManager&)> OnChange;  // after each refresh

 private:
  friend class TModelItem;
  void AddItem(TModelItem& item) { items_.push_back(&item); }
  void RemoveItem(TModelItem& item);
  // Tells every entry manager; what they raise is logged, as the item may be taken out in the
  // destructor of its data object.
  void ItemRemoved(TModelItem& item);
  void Step();
  // Only in a refresh, after the presentations have dropped their entries of released items.
  void PurgeReleased();

  std::vector<TModelItem*> items_;  // owned
  TModelItem* root_;
  int32_t update_count_ = 0;
  bool refreshing_ = false;
  bool updating_ = false;
  std::vector<TEntryManager*> entry_managers_;
  TImageList* images_;
  bool refresh_due_ = false;
  bool update_ended_ = false;  // the outermost EndUpdate happened
  TKxSignal signal_;
  TKxTask task_;  // last: its step uses the members above
};

// Holds an update bracket of a model manager for its own lifetime, so that the bracket ends
// however the changes inside it end.
class TModelUpdate {
 public:
  explicit TModelUpdate(TModelManager& manager) : manager_(manager) { manager_.BeginUpdate(); }
  ~TModelUpdate() { manager_.EndUpdate(); }
  TModelUpdate(const TModelUpdate&) = delete;
  TModelUpdate& operator=(const TModelUpdate&) = delete;

 private:
  TModelManager& manager_;
};

}  // namespace tav
