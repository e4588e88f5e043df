#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <string>

namespace tav {

// File attribute bits as the original's file system has them.
enum TFileAttribute : int32_t {
  faReadOnly = 1,
  faHidden = 2,
  faSysFile = 4,
  faDirectory = 16,
  faArchive = 32,
};

// The attributes of a Linux file: read-only when its owner may not write it, hidden when its
// name starts with "." ("." and ".." excepted), system when it is neither a plain file nor a
// folder (a device, pipe or socket), folder, and archive for every plain file.
int32_t FileAttributes(const std::string& name, const struct stat& status);
// The attributes of the file a program path names, -1 when there is none.
int32_t FileGetAttr(const std::string& program_path);

// A local time packed as the file system's 32-bit date and time: seconds / 2 in bits 0-4,
// minutes 5-10, hours 11-15, day 16-20, month 21-24, years since 1980 25-31; times before 1980
// or after 2107 are the nearest it can hold.
uint32_t DosDateTime(std::time_t time);

}  // namespace tav
