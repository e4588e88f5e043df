#pragma once

#include <string>

#include "script/storage/storage_plugin_interface.h"

namespace tav {

// One script value on the clipboard of the application ("clipboard://"), under a format of the
// program's own, as zero-terminated script text. Its one name is "cb.data", letter case counting.
class TClipboardStoragePlugin : public TStoragePluginInterface {
 public:
  static constexpr const char* kFormat = "RudodidIzu UVH";
  static constexpr const char* kName = "cb.data";

  // The clipboard holds a value.
  bool ObjectExists(const std::string& name) override;
  // The value on the clipboard, read; raises "<class> error: no object named <name> found"
  // when there is none.
  TRef<TSLStorageObject> GetObject(const std::string& name, TStorageAccess access,
                                   bool with_debug_info) override;
  bool CanCreateObject(const std::string& name) override { return name == kName; }
  // Raises "<class>.CreateObject: can not create object with name '<name>'" for another name.
  TRef<TSLStorageObject> CreateObject(const std::string& name) override;
  std::string GetPrefix() const override { return "clipboard://"; }

 private:
  std::string ClassName() const;
};

}  // namespace tav
