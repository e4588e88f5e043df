/*
 * Walks backslash-separated paths through nested dictionaries, from one root, to read or overwrite
 * values that are already there. Folder resolves everything before the last separator; GetKey and
 * GetDirKey look the last name up in the dictionary it returns, and the two Write methods change
 * in place the object GetKey finds. Load swaps in a new root, so a reference taken before it
 * belongs to the old tree and must not be used afterwards.
 */
#include "script/storage/program_registry.h"

#include "runtime/objects/class_name.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"
#include "script/storage/storage_manager.h"

namespace tav {

TProgramRegistry::TProgramRegistry() : root_(MakeRef<TSLDictionary>()) {}

std::string TProgramRegistry::ClassName() const { return ClassNameOf(typeid(*this)); }

TSLDictionary& TProgramRegistry::Folder(const std::string& path, std::string& last_name) const {
  TSLDictionary* folder = root_.Get();
  size_t start = 0;
  // For "LoginConfig\PortName" the separator is at 11: "LoginConfig" is entered, start becomes 12
  // and "PortName" is left as the last name. A path without a separator skips the loop and yields
  // the root.
  for (size_t separator = path.find('\\'); separator != std::string::npos;
       separator = path.find('\\', start)) {
    const std::string name = path.substr(start, separator - start);
    if (!folder->Exists(name)) throw Exception(Format("%s: key %s not found", ClassName(), path));
    folder = &As<TSLDictionary>(folder->GetObjWithName(name));
    start = separator + 1;
  }
  last_name = path.substr(start);
  return *folder;
}

TSLObject* TProgramRegistry::GetKey(const std::string& path) const {
  std::string name;
  return Folder(path, name).GetObjWithName(name);
}

TSLDictionary& TProgramRegistry::GetDirKey(const std::string& path) const {
  std::string name;
  TSLDictionary& folder = Folder(path, name);
  TSLObject* value = folder.Exists(name) ? folder.GetObjWithName(name) : nullptr;
  if (!Is<TSLDictionary>(value))
    throw Exception(Format("%s.GetDirKey: key %s not found", ClassName(), path));
  return *static_cast<TSLDictionary*>(value);
}

void TProgramRegistry::WriteInteger(const std::string& path, int64_t value) {
  As<TSLLongint>(GetKey(path)).SetValue(value);
}

void TProgramRegistry::WriteString(const std::string& path, const std::string& value) {
  As<TSLString>(GetKey(path)).SetValue(value);
}

void TProgramRegistry::Load(const std::string& name) {
  // Emptied before the read, so that an exception from the storage can't leave the previous
  // settings in place.
  root_ = MakeRef<TSLDictionary>();
  const TRef<TSLStorageObject> storage = CurrentStorageManager().GetObject(name, saRead, false);
  TSLObject* data = storage->GetData();
  if (Is<TSLDictionary>(data)) root_ = static_cast<TSLDictionary*>(data);
}

void TProgramRegistry::Save(const std::string& name) const {
  const TRef<TSLStorageObject> storage = CurrentStorageManager().CreateObject(name);
  storage->SetData(root_.Get());
  storage->Write();
}

}  // namespace tav
