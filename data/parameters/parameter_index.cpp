/*
 * Keeps unowned node pointers in an ordered map, so a node must be taken out before it is freed.
 */
#include "data/parameters/parameter_index.h"

#include "runtime/objects/name_index.h"

namespace tav {

void TParameterIndex::Add(const std::string& key, TParameter& node) {
  if (!nodes_.emplace(key, &node).second) RaiseDuplicateName();
}

TParameter* TParameterIndex::Find(const std::string& key) const {
  const auto found = nodes_.find(key);
  return found == nodes_.end() ? nullptr : found->second;
}

void TParameterIndex::Remove(const std::string& key, const TParameter& node) {
  const auto found = nodes_.find(key);
  // The pointer test protects another node's entry under the same key.
  if (found != nodes_.end() && found->second == &node) nodes_.erase(found);
}

}  // namespace tav
