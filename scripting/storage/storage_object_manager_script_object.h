#pragma once

#include <span>

#include "scripting/native/script_class_of.h"
#include "scripting/storage/handle_list.h"

namespace tav {

class TSLStorageObject;

// The native object of "StorageObjectManager": opens and creates storage objects (script values
// in files, archive entries, on the clipboard) through the storage manager and hands them to the
// script as handles 0, 1, 2, ... in that order, each held until the object goes. Values cross to
// and from the script through "objtoint" and "inttoobj" as the object itself, not a copy: what
// the script changes in the value of "GetData" is what "Write" stores.
class TStorageObjectManagerScriptObject {
 public:
  explicit TStorageObjectManagerScriptObject(const TScriptSystemSource&) {}

  static std::span<const TScriptMethod<TStorageObjectManagerScriptObject>> Methods();

  // name, access: the storage object read, as "loadstoobj" opens it
  void GetObject(TContextInterfaceImplementation& context);
  void CreateObject(TContextInterfaceImplementation& context);
  void ObjectExists(TContextInterfaceImplementation& context);
  void SetData(TContextInterfaceImplementation& context);
  void GetData(TContextInterfaceImplementation& context);
  void SetFormat(TContextInterfaceImplementation& context);
  void GetFormat(TContextInterfaceImplementation& context);
  void GetName(TContextInterfaceImplementation& context);
  void Read(TContextInterfaceImplementation& context);
  void Write(TContextInterfaceImplementation& context);

 private:
  TSLStorageObject& PopObject(TContextInterfaceImplementation& context, const char* method) const;

  THandleList objects_;
};

using TStorageObjectManagerScriptClass = TScriptClassOf<TStorageObjectManagerScriptObject>;

}  // namespace tav
