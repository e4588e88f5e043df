/*
 * Keeps a table of storage names and their last decoded values, numbered by position, with a map
 * from name to ID beside it. AddID is the one place that grows both, and nothing removes entries,
 * so an ID stays valid as long as the table.
 */
#include "script/storage/storage_id_manager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "runtime/objects/class_name.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/reachable_composites.h"

namespace tav {

TStorageIDManager::~TStorageIDManager() {
  for (TStorageIDInfo& entry : entries_) LetGo(entry.Data);
}

uint16_t TStorageIDManager::AddID(const std::string& name, TSLObject* data) {
  uint16_t id = kNoStorage;
  if (FindID(name, id)) return id;
  // The ID is the entry count after the append: with 65534 entries the new one gets 65535, and one
  // more would wrap round to 0, which is kNoStorage.
  if (entries_.size() == std::numeric_limits<uint16_t>::max()) return kNoStorage;
  entries_.push_back({name, data});
  id = static_cast<uint16_t>(entries_.size());
  ids_.emplace(name, id);
  return id;
}

const TStorageIDInfo& TStorageIDManager::GetIDInfo(uint16_t id) const {
  static const TStorageIDInfo no_storage;
  if (id == kNoStorage) return no_storage;
  if (id > entries_.size()) {
    throw Exception(
        Format("%s.GetIDInfo: ID %d does not exist", ClassNameOf(typeid(*this)), int{id}));
  }
  return entries_[id - 1];
}

void TStorageIDManager::SetData(uint16_t id, TSLObject* data) {
  GetIDInfo(id);  // raises for an ID never given
  if (id == kNoStorage) return;
  // The new value is in the table before the old one is let go, and kept holds the old one until
  // LetGo is done.
  TRef<TSLObject> kept = std::exchange(entries_[id - 1].Data, data);
  LetGo(kept);
}

bool TStorageIDManager::FindID(const std::string& name, uint16_t& id) const {
  const auto found = ids_.find(name);
  if (found == ids_.end()) return false;
  id = found->second;
  return true;
}

// Searches in ID order, so a value kept under two names gives the lower ID.
bool TStorageIDManager::FindData(const TSLObject* data, uint16_t& id) const {
  const auto found =
      std::find_if(entries_.begin(), entries_.end(),
                   [data](const TStorageIDInfo& entry) { return entry.Data.Get() == data; });
  if (found == entries_.end()) return false;
  id = static_cast<uint16_t>(found - entries_.begin() + 1);
  return true;
}

}  // namespace tav
