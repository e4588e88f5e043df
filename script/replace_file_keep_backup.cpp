#include "script/replace_file_keep_backup.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "script/file_name_part.h"

namespace tav {

bool ReplaceFileKeepBackup(const std::string& new_file, const std::string& target_file) {
  const std::string backup = ChangeFileExt(target_file, ".bak");
  if (backup == target_file) {
    throw Exception(
        Format("ReplaceFileKeepBackup: '%s' cannot be kept as its own backup", target_file));
  }
  if (::access(target_file.c_str(), F_OK) != 0) return false;
  if (::unlink(backup.c_str()) != 0 && errno != ENOENT) {
    throw Exception(
        Format("ReplaceFileKeepBackup: the old backup '%s' couldn't be deleted", backup));
  }
  // The backup is a second name of the target, so the rename below replaces the target at once.
  if (::link(target_file.c_str(), backup.c_str()) == 0) {
    if (std::rename(new_file.c_str(), target_file.c_str()) == 0) return true;
    ::unlink(backup.c_str());
    return false;
  }
  // A file system without links: the target is moved aside, and back when the new file fails.
  if (errno == ENOENT || std::rename(target_file.c_str(), backup.c_str()) != 0) return false;
  if (std::rename(new_file.c_str(), target_file.c_str()) == 0) return true;
  std::rename(backup.c_str(), target_file.c_str());
  return false;
}

}  // namespace tav
