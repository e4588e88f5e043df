/*
 * Offers the clipboard as a storage with a single object. Reading requires that the clipboard
 * holds the program's format, while creating needs only the right name.
 */
#include "script/storage/clipboard_storage_plugin.h"

#include "runtime/objects/class_name.h"
#include "runtime/clipboard.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/storage/sl_clipboard_storage_object.h"

namespace tav {

// The type is taken at run time, so a derived class appears under its own name in the messages.
std::string TClipboardStoragePlugin::ClassName() const { return ClassNameOf(typeid(*this)); }

bool TClipboardStoragePlugin::ObjectExists(const std::string& name) {
  // The clipboard pointer is tested before use, so without a clipboard the object simply does not
  // exist.
  return name == kName && Clipboard() && Clipboard()->HasFormat(kFormat);
}

TRef<TSLStorageObject> TClipboardStoragePlugin::GetObject(const std::string& name, TStorageAccess,
                                                          bool) {
  if (!ObjectExists(name))
    throw Exception(Format("%s error: no object named %s found", ClassName(), name));
  auto object = MakeRef<TSLClipboardStorageObject>();
  object->Read();
  return object;
}

TRef<TSLStorageObject> TClipboardStoragePlugin::CreateObject(const std::string& name) {
  if (!CanCreateObject(name)) {
    throw Exception(
        Format("%s.CreateObject: can not create object with name '%s'", ClassName(), name));
  }
  // Returned without a Read, so what is on the clipboard now is not loaded into it.
  return MakeRef<TSLClipboardStorageObject>();
}

}  // namespace tav
