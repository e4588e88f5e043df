#include "script/paths/replace_file_keep_backup.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/paths/file_name_part.h"
#include "script/paths/program_path.h"

namespace tav {

bool ReplaceFileKeepBackup(const std::string& new_name, const std::string& target_name) {
  const std::string backup_name = ChangeFileExt(target_name, ".bak");
  if (SameText(backup_name, target_name)) {
    throw Exception(
        Format("ReplaceFileKeepBackup: '%s' cannot be kept as its own backup", target_name));
  }
  const std::string new_file = LinuxPath(new_name);
  const std::string target_file = LinuxPath(target_name);
  const std::string backup = LinuxPath(backup_name);
  if (::access(target_file.c_str(), F_OK) != 0) return false;
  if (::unlink(backup.c_str()) != 0 && errno != ENOENT) {
    throw Exception(
        Format("ReplaceFileKeepBackup: the old backup '%s' couldn't be deleted", backup_name));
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
