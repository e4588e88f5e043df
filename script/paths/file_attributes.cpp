/*
 * Translates the results of stat into DOS-style attribute bits and packed times.
 */
#include "script/paths/file_attributes.h"

#include "script/paths/file_name_part.h"
#include "script/paths/program_path.h"

namespace tav {

int32_t FileAttributes(const std::string& name, const struct stat& status) {
  int32_t attributes = 0;
  // Only the owner's write bit counts, not whether this process could write the file.
  if ((status.st_mode & S_IWUSR) == 0) attributes |= faReadOnly;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attributes |= faHidden;
  if (S_ISDIR(status.st_mode)) {
    attributes |= faDirectory;
  } else if (S_ISREG(status.st_mode)) {
    attributes |= faArchive;
  } else {
    attributes |= faSysFile;
  }
  return attributes;
}

int32_t FileGetAttr(const std::string& program_path) {
  struct stat status;
  const std::string path = LinuxPath(program_path);
  if (program_path.empty() || ::stat(path.c_str(), &status) != 0) return -1;
  // The name comes from the Linux path, and stat follows links: a link is judged hidden by its own
  // name, the rest by its target.
  return FileAttributes(FileNamePart(path, fpName), status);
}

uint32_t DosDateTime(std::time_t time) {
  std::tm t{};
  localtime_r(&time, &t);
  const int year = t.tm_year + 1900;
  if (year < 1980) return (1u << 21) | (1u << 16);  // 1 January 1980, 00:00:00
  if (year > 2107) return 0xFF9FBF7Du;                // 31 December 2107, 23:59:58
  // The year offset reaches at most 127, which fills its 7 bits. tm_mon counts from 0, hence the +
  // 1. Odd seconds are lost: 45 is stored as 22 and reads back as 44.
  return static_cast<uint32_t>(year - 1980) << 25 | static_cast<uint32_t>(t.tm_mon + 1) << 21 |
         static_cast<uint32_t>(t.tm_mday) << 16 | static_cast<uint32_t>(t.tm_hour) << 11 |
         static_cast<uint32_t>(t.tm_min) << 5 | static_cast<uint32_t>(t.tm_sec / 2);
}

}  // namespace tav
