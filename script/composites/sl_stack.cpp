#include "script/composites/sl_stack.h"

#include <utility>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/values/script_limits.h"

namespace tav {

int32_t TSLStack::EntryOf(int32_t index) const {
  // In 64 bits, so that no index overflows; an entry outside 32 bits is out of range anyway.
  return static_cast<int32_t>(int64_t{GetCount()} - 1 - index);
}

void TSLStack::RaiseEmpty(bool fetching) {
  // The range error of fetching the top, or of deleting it; both raise on an empty stack.
  if (fetching) TSLArray::GetObjAtIndex(EntryOf(0));
  TSLArray::DelObjAtIndex(EntryOf(0));
  throw Exception(Format("%s: stack is empty", ClassName()));
}

int32_t TSLStack::MaxCount() const {
  return overflow_text_ ? max_depth_ : TSLArray::MaxCount();
}

void TSLStack::RaiseFull() const {
  if (overflow_text_) throw TLimitExceeded(overflow_text_);
  TSLArray::RaiseFull();
}

void TSLStack::DropChecked(int32_t count) {
  for (int32_t i = 0; i < count; ++i) Pop(false);
}

void TSLStack::ReplaceChecked(int32_t count, TSLObject* object) {
  const TRef<TSLObject> kept = object;
  Drop(count);
  Push(object);
}

void TSLStack::SetObjAtIndex(int32_t index, TSLObject* object) {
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
  return entry < 0 ? -1 : EntryOf(entry);
}

TRef<TSLComposite> TSLStack::CreateInstance() const { return MakeRef<TSLStack>(); }

TRef<TSLObject> TSLStack::CopyObject() const {
  auto copy = MakeRef<TSLStack>();
  copy->AssignObject(this);
  return copy;
}

}  // namespace tav
