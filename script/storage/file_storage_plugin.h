#pragma once

#include <string>

#include "script/storage/storage_plugin_interface.h"

namespace tav {

// Script values in files of their own ("file://", and plain names): an absolute name, else a
// name found in the current folder or along the storage manager's search path.
class TFileStoragePlugin : public TStoragePluginInterface {
 public:
  bool ObjectExists(const std::string& name) override;
  // A file not found raises "<class> error: no object named <name> found".
  TRef<TSLStorageObject> GetObject(const std::string& name, TStorageAccess access,
                                   bool with_debug_info) override;
  // The folder of the name exists (a name without folder is in the current one).
  bool CanCreateObject(const std::string& name) override;
  // Touches no file until the object is written; raises "<class>.CreateObject: Could not
  // create object with name <name>" when the folder does not exist.
  TRef<TSLStorageObject> CreateObject(const std::string& name) override;
  std::string GetPrefix() const override { return "file://"; }

 private:
  std::string ClassName() const;
};

}  // namespace tav
