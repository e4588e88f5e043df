/*
 * Lets integers stand for script objects. An entry owns its object while its hold count is above
 * zero, a map leads from the object back to its number, and numbers given back are used again
 * before the table grows. Both words replace the top operand, one by its handle, the other by its
 * object, and neither gives a hold back.
 */
#include "script/interpreter/sl_object_handles.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/values/sl_longint.h"
#include "script/interpreter/sl_operands.h"

namespace tav {

TSLObjectHandles& TSLObjectHandles::Instance() {
  // Never destroyed: the objects outlive everything that may still hold their handles.
  static TSLObjectHandles& handles = *new TSLObjectHandles;
  return handles;
}

// The first object gets handle 1, kept in entry 0; asked for again, it gets 1 with two holds and
// so needs two releases.
int64_t TSLObjectHandles::HandleOf(TSLObject* object) {
  const auto [found, added] = handles_.try_emplace(object, 0);
  if (added) {
    if (free_.empty()) {
      entries_.emplace_back();
      found->second = static_cast<int64_t>(entries_.size());
    } else {
      found->second = free_.back();
      free_.pop_back();
    }
    entries_[static_cast<size_t>(found->second - 1)].object = object;
  }
  ++entries_[static_cast<size_t>(found->second - 1)].holds;
  return found->second;
}

TSLObject* TSLObjectHandles::ObjectOf(int64_t handle) const {
  return entries_[IndexOf(handle)].object.Get();
}

// The map entry goes while the object is still alive, and moving the reference out leaves the
// entry empty, which makes IndexOf refuse the handle.
void TSLObjectHandles::Release(int64_t handle) {
  TEntry& entry = entries_[IndexOf(handle)];
  if (--entry.holds > 0) return;
  handles_.erase(entry.object.Get());
  free_.push_back(handle);
  // Last: the object's end may run code that takes handles.
  const TRef<TSLObject> released = std::move(entry.object);
}

size_t TSLObjectHandles::IndexOf(int64_t handle) const {
  if (handle < 1 || handle > static_cast<int64_t>(entries_.size()) ||
      !entries_[static_cast<size_t>(handle - 1)].object) {
    throw Exception(Format("inttoobj: %lld is no object handle", static_cast<long long>(handle)));
  }
  return static_cast<size_t>(handle - 1);
}

void TSLObjToIntProcedure::Execute(TSLContext& context) {
  const int64_t handle = TSLObjectHandles::Instance().HandleOf(&OperandAs<TSLObject>(context, 0));
  context.OperandStack().Pop(false);
  PushInteger(context, handle);
}

void TSLIntToObjProcedure::Execute(TSLContext& context) {
  // Resolved before the pop, so a refused integer stays on the stack.
  TSLObject* object =
      TSLObjectHandles::Instance().ObjectOf(OperandAs<TSLLongint>(context, 0).Value());
  context.OperandStack().Pop(false);
  PushObject(context, object);
}

}  // namespace tav
