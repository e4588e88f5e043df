/*
 * Maps a storage name to an archive file and an entry in it by trying the possible splits of the
 * path. Lookups need an entry that exists, while creation can also fall back to a place for a new
 * one. Both then open a storage object on the pair they got.
 */
#include "script/storage/archive_storage_plugin.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/paths/program_path.h"
#include "script/storage/sl_archive.h"
#include "script/storage/sl_archive_storage_object.h"
#include "script/storage/storage_manager.h"
#include "script/paths/storage_path.h"

namespace tav {

namespace {
// Whether an archive file holds the entry; the file is read afresh, not taken from the cache.
bool HoldsEntry(const std::string& archive_file, const std::string& entry_name) {
  // The archive is built only for a file that exists, and is dropped once the entry has been
  // looked up.
  return FileExists(archive_file) && MakeRef<TSLArchive>(archive_file, false)->HasEntry(entry_name);
}

// The first archive, from the deepest folder up, that holds the rest of path as an entry.
bool FindEntry(const std::string& path, std::string& archive_file, std::string& entry_name) {
  // Depth counts before extension: for "A\B\c", "A\B.sla" and "A\B.cln" are both tried before
  // "A.sla". The outputs are set only on a find.
  for (int32_t k = GetDirDepth(path); k >= 1; --k) {
    std::string folder;
    std::string rest;
    SplitName(path, k, folder, rest);
    for (const char* extension : {".sla", ".cln"}) {
      if (HoldsEntry(folder + extension, rest)) {
        archive_file = folder + extension;
        entry_name = rest;
        return true;
      }
    }
  }
  return false;
}
}  // namespace

bool TArchiveStoragePlugin::ResolveName(const std::string& name, std::string& archive_file,
                                        std::string& entry_name) {
  // Below the program's folder first; a find from the current folder replaces that one.
  const bool in_program_folder =
      FindEntry(CurrentStorageManager().ProgramFolder() + name, archive_file, entry_name);
  // This search runs even after a find below the program's folder. When it fails it leaves the
  // outputs alone, so the earlier find is still in them.
  return FindEntry(name, archive_file, entry_name) || in_program_folder;
}

bool TArchiveStoragePlugin::ResolveNewName(const std::string& name, std::string& archive_file,
                                           std::string& entry_name) {
  if (ResolveName(name, archive_file, entry_name)) return true;
  // Looks for the deepest existing folder that still leaves a path part to name the archive. For
  // "A\B\c" with folder "A" present, k is 1 and the split at 2 gives "A\B.sla" with entry "c". A
  // name of depth 0 skips the loop and is refused.
  for (int32_t k = GetDirDepth(name) - 1; k >= 0; --k) {
    std::string folder;
    std::string rest;
    SplitName(name, k, folder, rest);
    if (DirectoryExists(folder)) {
      SplitName(name, k + 1, folder, rest);
      archive_file = folder + ".sla";
      entry_name = rest;
      return true;
    }
  }
  return false;
}

bool TArchiveStoragePlugin::ObjectExists(const std::string& name) {
  std::string archive_file;
  std::string entry_name;
  return ResolveName(name, archive_file, entry_name);
}

TRef<TSLStorageObject> TArchiveStoragePlugin::GetObject(const std::string& name, TStorageAccess,
                                                        bool with_debug_info) {
  std::string archive_file;
  std::string entry_name;
  if (!ResolveName(name, archive_file, entry_name))
    throw Exception(Format("object '%s' not found", name));
  auto object = MakeRef<TSLArchiveStorageObject>();
  object->Open(name, archive_file, entry_name, with_debug_info);
  return object;
}

// Only works out where the entry would go; no archive is opened for writing here.
bool TArchiveStoragePlugin::CanCreateObject(const std::string& name) {
  std::string archive_file;
  std::string entry_name;
  return ResolveNewName(name, archive_file, entry_name);
}

TRef<TSLStorageObject> TArchiveStoragePlugin::CreateObject(const std::string& name) {
  std::string archive_file;
  std::string entry_name;
  if (!ResolveNewName(name, archive_file, entry_name))
    throw Exception(Format("object '%s' can not be created", name));
  auto object = MakeRef<TSLArchiveStorageObject>();
  object->Open(name, archive_file, entry_name, false);
  return object;
}

}  // namespace tav
