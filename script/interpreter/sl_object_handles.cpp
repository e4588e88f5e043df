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

int64_t TSLObjectHandles::HandleOf(TSLObject* object) {
  const auto [entry, added] = handles_.try_emplace(object, 0);
  if (added) {
    objects_.emplace_back(object);
    entry->second = static_cast<int64_t>(objects_.size());
  }
  return entry->second;
}

TSLObject* TSLObjectHandles::ObjectOf(int64_t handle) const {
  if (handle < 1 || handle > static_cast<int64_t>(objects_.size()))
    throw Exception(Format("inttoobj: %lld is no object handle", static_cast<long long>(handle)));
  return objects_[static_cast<size_t>(handle - 1)].Get();
}

void TSLObjToIntProcedure::Execute(TSLContext& context) {
  const int64_t handle = TSLObjectHandles::Instance().HandleOf(&OperandAs<TSLObject>(context, 0));
  context.OperandStack().Pop(false);
  PushInteger(context, handle);
}

void TSLIntToObjProcedure::Execute(TSLContext& context) {
  TSLObject* object =
      TSLObjectHandles::Instance().ObjectOf(OperandAs<TSLLongint>(context, 0).Value());
  context.OperandStack().Pop(false);
  PushObject(context, object);
}

}  // namespace tav
