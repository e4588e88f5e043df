/*
 * Binds script method names to native code that works on storage objects. Objects that GetObject
 * or CreateObject obtains go into one handle list, and the other methods, apart from ObjectExists,
 * pop a handle to find their object there. A method that moves a script value runs in steps: it
 * sets the call state, asks for a conversion word and returns, and is then entered again to finish
 * with what the word left on the stack.
 */
#include "scripting/storage/storage_object_manager_script_object.h"

#include <array>
#include <string>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/native/context_interface_implementation.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "scripting/storage/object_crossing.h"

namespace tav {

namespace {

using TObject = TStorageObjectManagerScriptObject;

// The size must match the rows: a larger one would leave value-initialised entries at the end of
// the table.
constexpr std::array<TScriptMethod<TObject>, 10> kMethods = {{
    {"GetObject", &TObject::GetObject},
    {"CreateObject", &TObject::CreateObject},
    {"ObjectExists", &TObject::ObjectExists},
    {"SetData", &TObject::SetData},
    {"GetData", &TObject::GetData},
    {"SetFormat", &TObject::SetFormat},
    {"GetFormat", &TObject::GetFormat},
    {"GetName", &TObject::GetName},
    {"Read", &TObject::Read},
    {"Write", &TObject::Write},
}};

// The call states of GetObject's steps.
enum TGetObjectStep : int32_t { gsLoaded = 1, gsCrossed = 2 };

}  // namespace

std::span<const TScriptMethod<TObject>> TStorageObjectManagerScriptObject::Methods() {
  return kMethods;
}

TSLStorageObject& TStorageObjectManagerScriptObject::PopObject(
    TContextInterfaceImplementation& context, const char* method) const {
  return objects_.Pop<TSLStorageObject>(context, std::string("StorageObjectManager.") + method);
}

// Three entries, told apart by the call state: 0 leaves name and access on the stack for
// "loadstoobj", gsLoaded turns the object it left into an integer, and gsCrossed, which lands in
// default, stores the object and pushes its list handle.
void TStorageObjectManagerScriptObject::GetObject(TContextInterfaceImplementation& context) {
  switch (context.GetCallState()) {
    case 0:
      context.SetCallState(gsLoaded);
      context.ExecuteWord("loadstoobj");
      break;
    case gsLoaded:
      context.SetCallState(gsCrossed);
      context.ExecuteWord("objtoint");
      break;
    default: {
      context.SetCallState(0);
      // This reference keeps the object alive between the release of its crossing handle and its
      // place in the list.
      const TRef<TSLObject> object = PopObjToInt(context);
      context.PushInteger(objects_.Add(&As<TSLStorageObject>(object.Get())));
      break;
    }
  }
}

void TStorageObjectManagerScriptObject::CreateObject(TContextInterfaceImplementation& context) {
  const TRef<TSLStorageObject> object = CurrentStorageManager().CreateObject(context.PopString());
  context.PushInteger(objects_.Add(object.Get()));
}

void TStorageObjectManagerScriptObject::ObjectExists(TContextInterfaceImplementation& context) {
  context.PushBoolean(CurrentStorageManager().ObjectExists(context.PopString()));
}

void TStorageObjectManagerScriptObject::SetData(TContextInterfaceImplementation& context) {
  if (context.GetCallState() == 0) {
    context.SetCallState(1);
    context.ExecuteWord("objtoint");
    return;
  }
  context.SetCallState(0);
  // The value lies above the object's handle, so it has to cross and come off the stack first.
  const TRef<TSLObject> value = PopObjToInt(context);
  PopObject(context, "SetData").SetData(value.Get());
}

void TStorageObjectManagerScriptObject::GetData(TContextInterfaceImplementation& context) {
  // Has to come before PopObject: at this entry the stack holds the converted value, no longer the
  // object's handle.
  if (context.GetCallState() != 0) return EndIntToObj(context);
  TSLStorageObject& object = PopObject(context, "GetData");
  TSLObject* value = object.GetData();
  if (!value) {
    throw Exception(
        Format("StorageObjectManager.GetData: '%s' holds no value", object.GetName()));
  }
  PushIntToObj(context, value);
}

void TStorageObjectManagerScriptObject::SetFormat(TContextInterfaceImplementation& context) {
  const TStorageFormat format = StrToStorageFormat(context.PopString());
  PopObject(context, "SetFormat").SetFormat(format);
}

void TStorageObjectManagerScriptObject::GetFormat(TContextInterfaceImplementation& context) {
  context.PushString(StorageFormatToStr(PopObject(context, "GetFormat").GetFormat()));
}

void TStorageObjectManagerScriptObject::GetName(TContextInterfaceImplementation& context) {
  context.PushString(PopObject(context, "GetName").GetName());
}

void TStorageObjectManagerScriptObject::Read(TContextInterfaceImplementation& context) {
  PopObject(context, "Read").Read();
}

void TStorageObjectManagerScriptObject::Write(TContextInterfaceImplementation& context) {
  PopObject(context, "Write").Write();
}

}  // namespace tav
