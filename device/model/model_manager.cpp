/*
 * Owns the items of the tree and turns bursts of changes into single refreshes. The outermost
 * EndUpdate only sets a flag and the signal; the task's Step then lets one more round pass before
 * it calls Refresh. Refresh updates the presentations, frees released items and clears the change
 * flags, in that order.
 */
#include "device/model/model_manager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "device/model/entry_manager.h"
#include "device/model/model_item.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"

namespace tav {

// The root's constructor calls AddItem, so items_ must be declared before root_.
TModelManager::TModelManager(TImageList* images)
    : root_(new TModelItem(*this, nullptr)), images_(images), task_("ModelManager") {
  task_.OnExecute = [this](TKxTask&) { Step(); };
  task_.Start();
}

TModelManager::~TModelManager() {
  task_.Stop();
  for (TModelItem* item : items_) {
    // Keeps the item's destructor from erasing it from items_ while this loop walks that list.
    item->listed_ = false;
    delete item;
  }
}

void TModelManager::RemoveItem(TModelItem& item) { std::erase(items_, &item); }

void TModelManager::AddEntryManager(TEntryManager& entry_manager) {
  entry_managers_.push_back(&entry_manager);
}

void TModelManager::RemoveEntryManager(TEntryManager& entry_manager) {
  std::erase(entry_managers_, &entry_manager);
}

void TModelManager::ItemRemoved(TModelItem& item) {
  // By index: a presentation may go while another one hears of the removal.
  for (size_t i = 0; i < entry_managers_.size(); ++i) {
    try {
      if (entry_managers_[i]->OnRemove) entry_managers_[i]->OnRemove(item);
    } catch (const std::exception& e) {
      DebugError(std::string("TModelManager.ItemRemoved: ") + e.what());
    }
  }
}

void TModelManager::BeginUpdate() {
  // A change flag set during a refresh could be cleared at its end before every presentation has
  // seen it.
  if (refreshing_) throw Exception("TModelManager.BeginUpdate: internal error");
  ++update_count_;
  updating_ = true;
}

void TModelManager::EndUpdate() {
  if (update_count_ == 0 || --update_count_ > 0) return;
  update_ended_ = true;
  signal_.SetSignal(true);
}

void TModelManager::Step() {
  // Cleared first, so that a signal set further down still stands when this step ends.
  signal_.SetSignal(false);
  task_.WaitFor(signal_, KxInfinite);
  if (refresh_due_) {
    refresh_due_ = false;
    Refresh();
  } else if (update_ended_) {
    // One more round, for the changes other tasks make in this one.
    update_ended_ = false;
    refresh_due_ = true;
    signal_.SetSignal(true);
  }
}

void TModelManager::Refresh() {
  // The refresh is put off, not lost: the end of the open bracket sets the signal again.
  if (update_count_ > 0) return;
  updating_ = false;
  refreshing_ = true;
  // By index: a presentation may go while another one is brought up to date.
  for (size_t i = 0; i < entry_managers_.size(); ++i) {
    try {
      entry_managers_[i]->Update();
    } catch (const std::exception& e) {
      DebugError(std::string("TModelManager.Refresh: ") + e.what());
    }
  }
  PurgeReleased();
  for (TModelItem* item : items_) item->change_flags_ = 0;
  // Reset before OnChange, so that its handler may open an update bracket.
  refreshing_ = false;
  if (OnChange) OnChange(*this);
}

void TModelManager::PurgeReleased() {
  std::vector<TModelItem*> released;
  std::erase_if(items_, [&](TModelItem* item) {
    if (!item->HasState(msReleased)) return false;
    released.push_back(item);
    return true;
  });
  for (TModelItem* item : released) {
    // Children that were not released stay in items_ without a parent. The links are cut for the
    // whole batch before the first delete, so no freed item is touched.
    for (TModelItem* child : item->children_) child->parent_ = nullptr;
  }
  for (TModelItem* item : released) {
    item->listed_ = false;
    delete item;
  }
}

}  // namespace tav
