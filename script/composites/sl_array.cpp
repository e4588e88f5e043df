/*
 * Keeps the elements in one vector of references and checks each index before touching it. An
 * append is a store at index GetCount(): Add comes in through SetObjAtIndex, which makes room
 * before it adds the entry. Room is sought only when the vector is full, through Grow, where
 * MaxCount sets the limit and RaiseFull reports it; both are virtual, so a derived class can have
 * its own. SetCount and DecodeContents build on Add, and Copy on AssignObject.
 */
#include "script/composites/sl_array.h"

#include <algorithm>
#include <utility>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/bounded_growth.h"
#include "script/composites/sl_comp_data.h"
#include "script/text/encoder_interface.h"
#include "script/values/script_limits.h"

namespace tav {

namespace {
bool InRange(int32_t index, size_t count) {
  return index >= 0 && static_cast<size_t>(index) < count;
}
}  // namespace

TRef<TSLArray> TSLArray::Copy() const {
  auto copy = MakeRef<TSLArray>();
  copy->AssignObject(this);
  return copy;
}

void TSLArray::SetCount(int32_t count) {
  if (count < 0) throw Exception(Format("%s.SetCount: count (%d) is negative", ClassName(), count));
  // Tested before the loop, so that a count past the limit raises with the array unchanged. Going
  // from 5 entries to 3 deletes index 4, then index 3.
  if (count > MaxCount()) RaiseFull();
  while (GetCount() < count) Add(nullptr);
  while (GetCount() > count) DelObjAtIndex(GetCount() - 1);
}

void TSLArray::RaiseNoObjectAt(int32_t index) const {
  throw Exception(Format("%s.ObjectAtIndex: no object to fetch at index %d", ClassName(), index));
}

int32_t TSLArray::MaxCount() const { return ScriptLimits().collection_count; }

void TSLArray::RaiseFull() const { RaiseOutOfMemory(); }

void TSLArray::Grow() {
  // The maximum with 0 keeps a negative limit from turning into a huge size_t.
  if (!GrowWithin(items_, static_cast<size_t>(std::max(MaxCount(), 0)))) RaiseFull();
}

void TSLArray::SetObjAtIndex(int32_t index, TSLObject* object) {
  if (InRange(index, items_.size())) {
    items_[static_cast<size_t>(index)] = object;
  } else if (index == GetCount()) {
    // With 3 entries, index 3 appends and index 4 raises.
    MakeRoomForOne();
    items_.emplace_back(object);
  } else {
    throw Exception(
        Format("%s.SetObjAtIndex: index (%d) out of bounds (%d)", ClassName(), index, GetCount()));
  }
}

void TSLArray::DelObjAtIndex(int32_t index) {
  if (!InRange(index, items_.size())) {
    throw Exception(
        Format("%s.DelObjAtIndex: index (%d) out of bounds (%d)", ClassName(), index, GetCount()));
  }
  // The entry goes first; its element is released when `removed` ends.
  const TRef<TSLObject> removed = std::move(items_[static_cast<size_t>(index)]);
  items_.erase(items_.begin() + index);
}

void TSLArray::InsObjAtIndex(int32_t index, TSLObject* object) {
  if (index < 0 || index > GetCount()) {
    throw Exception(
        Format("%s.InsObjAtIndex: index (%d) out of bounds (%d)", ClassName(), index, GetCount()));
  }
  MakeRoomForOne();
  // The iterator is formed only after room was made, as growing may move the storage and
  // invalidate it.
  items_.emplace(items_.begin() + index, object);
}

// Compares pointers, not values, and gives the first match; nullptr finds the first absent entry.
int32_t TSLArray::IndexOfObject(const TSLObject* object) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].Get() == object) return static_cast<int32_t>(i);
  }
  return -1;
}

void TSLArray::Clear() {
  // Emptied before the elements go, so a destructor that reaches this array finds it empty.
  const std::vector<TRef<TSLObject>> removed = std::move(items_);
  items_.clear();
}

void TSLArray::SetCapacity(int32_t count) {
  if (const int32_t room = std::min(count, MaxCount()); room > 0)
    items_.reserve(static_cast<size_t>(room));
}

TRef<TSLComposite> TSLArray::CreateInstance() const { return MakeRef<TSLArray>(); }

void TSLArray::DecodeContents(TSLCompData& contents) {
  const int32_t count = contents.GetCount();
  // Decoded objects are added behind the present ones, so the room covers both.
  SetCapacity(GetCount() + count);
  for (int32_t i = 0; i < count; ++i) Add(contents.NextObject());
}

void TSLArray::EncodeContents(TEncoderInterface& encoder) const {
  for (int32_t i = 0; i < GetCount(); ++i) encoder.EncodeObject(GetObjAtIndex(i));
}

TRef<TSLObject> TSLArray::CopyObject() const { return Copy(); }

}  // namespace tav
