/*
 * Carries script objects across the native boundary as integers from one shared handle table.
 * Taking an object swaps a handle for a reference; giving one spans two entries of the calling
 * method, with the handle kept in the call state between them.
 */
#include "scripting/storage/object_crossing.h"

#include <cstdint>
#include <limits>

#include "runtime/exception.h"
#include "script/interpreter/sl_object_handles.h"
#include "script/native/context_interface_implementation.h"

namespace tav {

TRef<TSLObject> PopObjToInt(TContextInterfaceImplementation& context) {
  TSLObjectHandles& handles = TSLObjectHandles::Instance();
  const int64_t handle = context.PopInteger();
  // The reference is taken before the release, so the object outlives its handle here.
  TRef<TSLObject> object = handles.ObjectOf(handle);
  handles.Release(handle);
  return object;
}

void PushIntToObj(TContextInterfaceImplementation& context, TSLObject* object) {
  TSLObjectHandles& handles = TSLObjectHandles::Instance();
  const int64_t handle = handles.HandleOf(object);
  // The call state keeps the handle until it is given back; handles stay small, as given-back
  // ones are taken again.
  if (handle > std::numeric_limits<int32_t>::max()) {
    // Nothing is in the call state yet, so no later entry would release it.
    handles.Release(handle);
    throw Exception("inttoobj: no object handle left");
  }
  context.PushInteger(handle);
  context.SetCallState(static_cast<int32_t>(handle));
  context.ExecuteWord("inttoobj");
}

void EndIntToObj(TContextInterfaceImplementation& context) {
  TSLObjectHandles::Instance().Release(context.GetCallState());
  context.SetCallState(0);
}

}  // namespace tav
