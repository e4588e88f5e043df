/*
 * Keeps layout objects in order by reference, checks indexes and hands phases on.
 */
#include "tools/layout/elements/pl_collection.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

void RaiseLayoutListIndex(int32_t index) {
  throw Exception(Format("List index out of bounds (%d)", index));
}

TPLObject& TPLCollection::Get(int32_t index) const {
  if (index < 0 || index >= Count()) RaiseLayoutListIndex(index);
  return *items_[index];
}

void TPLCollection::Delete(int32_t index) {
  if (index < 0 || index >= Count()) RaiseLayoutListIndex(index);
  // Drops the list's reference; later elements move down by one.
  items_.erase(items_.begin() + index);
}

void TPLCollection::Process(TPLPhase phase, TPLContext& context) {
  // An element must not add to or delete from this list while it is processed, as that would
  // invalidate the iteration.
  for (const TRef<TPLObject>& item : items_) item->Process(phase, context);
}

}  // namespace tav
