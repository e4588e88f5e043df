/*
 * Keeps named objects in a list that grows only at its end, so an index once valid goes on meaning
 * the same item. Registering first scans the whole list for the name; reading goes by position,
 * from 0 to GetCount() - 1.
 */
#include "runtime/objects/object_registry_manager.h"

#include <algorithm>

#include "runtime/objects/class_name.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

TObjectRegistryManager* ObjectRegistry = nullptr;

void TObjectRegistryManager::RegisterObject(const void* object, const std::string& name,
                                            const std::string& type_name, int32_t version,
                                            int32_t revision) {
  if (IsRegistered(name)) {
    throw Exception(Format("%s:RegisterObject: object with name '%s' already registered",
                           ClassNameOf(typeid(*this)), name));
  }
  items_.push_back({object, name, type_name, version, revision});
}

bool TObjectRegistryManager::IsRegistered(const std::string& name) const {
  return std::any_of(items_.begin(), items_.end(),
                     [&](const TObjectRegistryItem& item) { return item.Name == name; });
}

int32_t TObjectRegistryManager::GetCount() const { return static_cast<int32_t>(items_.size()); }

// The reference points into the vector, so it holds only until the next RegisterObject, which may
// move the items.
const TObjectRegistryItem& TObjectRegistryManager::GetItem(int32_t index) const {
  if (index < 0 || index >= GetCount()) {
    throw Exception(Format("TObjectRegistryManager.GetItem: index %d out of range", index));
  }
  return items_[static_cast<size_t>(index)];
}

}  // namespace tav
