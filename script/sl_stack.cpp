/*
 * Turns stack indexes, counted from the top, into array entries, counted from the bottom, and
 * leaves the work and the range checks to the array. Push and Pop work on the end of the item list
 * directly.
 */
#include "script/sl_stack.h"

#include <utility>

namespace tav {

int32_t TSLStack::EntryOf(int32_t index) const {
  // In 64 bits, so that no index overflows; an entry outside 32 bits is out of range anyway.
  return static_cast<int32_t>(int64_t{GetCount()} - 1 - index);
}

TRef<TSLObject> TSLStack::Pop(bool return_it) {
  if (items_.empty()) {  // both raise the range error
    if (return_it) GetObjAtIndex(0);
    DelObjAtIndex(0);
  }
  // Moved out first, so that the object is released only after the stack has become shorter.
  TRef<TSLObject> top = std::move(items_.back());
  items_.pop_back();
  if (!return_it) return nullptr;
  return top;
}

TSLObject* TSLStack::GetObjAtIndex(int32_t index) const {
  return TSLArray::GetObjAtIndex(EntryOf(index));
}

void TSLStack::SetObjAtIndex(int32_t index, TSLObject* object) {
  // This index would map to entry -1, so the object is inserted at entry 0, below all others.
  if (index == GetCount()) {
    TSLArray::InsObjAtIndex(0, object);
  } else {
    TSLArray::SetObjAtIndex(EntryOf(index), object);
  }
}

void TSLStack::DelObjAtIndex(int32_t index) { TSLArray::DelObjAtIndex(EntryOf(index)); }

void TSLStack::InsObjAtIndex(int32_t index, TSLObject* object) {
  TSLArray::InsObjAtIndex(EntryOf(index), object);
}

int32_t TSLStack::IndexOfObject(const TSLObject* object) const {
  const int32_t entry = TSLArray::IndexOfObject(object);
  // The mapping is its own inverse: with 3 elements, entry 2 is index 0 and index 0 is entry 2.
  return entry < 0 ? -1 : EntryOf(entry);
}

TRef<TSLComposite> TSLStack::CreateInstance() const { return MakeRef<TSLStack>(); }

TRef<TSLObject> TSLStack::CopyObject() const {
  auto copy = MakeRef<TSLStack>();
  copy->AssignObject(this);
  return copy;
}

}  // namespace tav
