#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tav {

// One entry of a folder listing, as the original's file search gives it.
struct TFoundFile {
  int32_t attributes;  // TFileAttribute bits
  std::string name;
  int64_t size;
  uint32_t time;  // the packed date and time of its last change
};

// The entries of the folder of pattern (a program path) whose names match its last part, in
// which "*" stands for any characters and "?" for one, letter case ignored ("*.*" matches every
// name). Entries that are hidden, system files or folders come only when attributes holds that
// bit; plain files always. Sorted by name, letter case ignored.
std::vector<TFoundFile> FindFiles(const std::string& pattern, int32_t attributes);

}  // namespace tav
