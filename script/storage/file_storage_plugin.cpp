/*
 * Offers files as storage objects. Existing ones are found through the current storage manager's
 * search, whereas new ones are written under the name exactly as given.
 */
#include "script/storage/file_storage_plugin.h"

#include "runtime/objects/class_name.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/paths/file_name_part.h"
#include "script/paths/program_path.h"
#include "script/storage/sl_file_storage_object.h"
#include "script/storage/storage_manager.h"

namespace tav {

std::string TFileStoragePlugin::ClassName() const { return ClassNameOf(typeid(*this)); }

bool TFileStoragePlugin::ObjectExists(const std::string& name) {
  std::string path;
  return CurrentStorageManager().FindFile(name, path);
}

TRef<TSLStorageObject> TFileStoragePlugin::GetObject(const std::string& name, TStorageAccess access,
                                                     bool with_debug_info) {
  std::string path;
  if (!CurrentStorageManager().FindFile(name, path))
    throw Exception(Format("%s error: no object named %s found", ClassName(), name));
  auto object = MakeRef<TSLFileStorageObject>();
  // Opens the path the search delivered, which need not equal the name asked for.
  object->Open(path, access, with_debug_info);
  return object;
}

bool TFileStoragePlugin::CanCreateObject(const std::string& name) {
  const std::string folder = FileNamePart(name, fpFolder);
  // A name without a folder part, such as "a.txt", passes without a check; otherwise the folder
  // must exist already, as none is created here.
  return folder.empty() || DirectoryExists(folder);
}

TRef<TSLStorageObject> TFileStoragePlugin::CreateObject(const std::string& name) {
  // An existing file is accepted without looking at its folder. The storage manager's search is
  // not used, so a file that only the search would find does not count here.
  if (!FileExists(name) && !CanCreateObject(name)) {
    throw Exception(
        Format("%s.CreateObject: Could not create object with name %s", ClassName(), name));
  }
  auto object = MakeRef<TSLFileStorageObject>();
  object->OpenForWrite(name);
  return object;
}

}  // namespace tav
