#pragma once

#include <string>

#include "runtime/objects/ref_obj.h"
#include "script/storage/sl_storage_object.h"
#include "script/text/storage_format.h"

namespace tav {

// A kind of storage the storage manager reaches by names with the plug-in's prefix ("file://",
// "archive://", "clipboard://"), handed over without it; a default plug-in is also asked for
// plain names.
class TStoragePluginInterface {
 public:
  virtual ~TStoragePluginInterface() = default;

  // True when GetObject(name, saRead, ...) would succeed.
  virtual bool ObjectExists(const std::string& name) = 0;
  TRef<TSLStorageObject> GetObjectForReading(const std::string& name) {
    return GetObject(name, saRead, false);
  }
  TRef<TSLStorageObject> GetObjectWithAccess(const std::string& name, TStorageAccess access) {
    return GetObject(name, access, false);
  }
  // The storage object of an existing name, read, so that GetData gives its value; raises for a
  // name it cannot open.
  virtual TRef<TSLStorageObject> GetObject(const std::string& name, TStorageAccess access,
                                           bool with_debug_info) = 0;
  // True when CreateObject(name) would succeed.
  virtual bool CanCreateObject(const std::string& name) = 0;
  // A storage object for a new or existing name, ready for SetData and Write.
  virtual TRef<TSLStorageObject> CreateObject(const std::string& name) = 0;
  virtual std::string GetPrefix() const = 0;
};

}  // namespace tav
