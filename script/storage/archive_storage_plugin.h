#pragma once

#include <string>

#include "script/storage/storage_plugin_interface.h"

namespace tav {

// Entries of archive files ("archive://"). A name is a path whose leading folders name an
// archive file, ".sla" or else ".cln", and whose rest names an entry in it:
// "Archives\Config\VendorInfo.stx" is the entry "VendorInfo.stx" of "Archives\Config.sla", or
// else "Config\VendorInfo.stx" of "Archives.sla", and so on up. Names are looked for below the
// program's folder and then as they are (from the current folder); a find of the second kind
// wins.
class TArchiveStoragePlugin : public TStoragePluginInterface {
 public:
  bool ObjectExists(const std::string& name) override;
  // A name that is no entry of an archive raises "object '<name>' not found".
  TRef<TSLStorageObject> GetObject(const std::string& name, TStorageAccess access,
                                   bool with_debug_info) override;
  bool CanCreateObject(const std::string& name) override;
  // An existing entry, else a new entry of the archive named by the longest leading folders of
  // which all but the last exist; else raises "object '<name>' can not be created".
  TRef<TSLStorageObject> CreateObject(const std::string& name) override;
  std::string GetPrefix() const override { return "archive://"; }

  // The archive file and entry that name stands for, when there is such an entry.
  static bool ResolveName(const std::string& name, std::string& archive_file,
                          std::string& entry_name);
  // Where a new entry of that name goes; an existing entry when there is one.
  static bool ResolveNewName(const std::string& name, std::string& archive_file,
                             std::string& entry_name);
};

}  // namespace tav
