#pragma once

#include <cstdint>
#include <string>

namespace tav {

// Operations on program paths whose folders are separated by "\" (see program_path.h), as the
// storage plug-ins cut names into folders and rest.

int32_t CountPathDelimiters(const std::string& path);
// Begins with "\" or with a drive letter, ":" and "\".
bool IsAbsolutePath(const std::string& path);
// The number of separators below the root: one less than CountPathDelimiters for an absolute path.
int32_t GetDirDepth(const std::string& path);

// Cuts path at its dir_index-th separator (from 0; the root's separator of an absolute path does
// not count) into the folder before it and the rest after it. Index 0 of a relative path gives
// the folder "."; an absolute path of depth 0 keeps its root separator in the folder ("C:\").
// An index outside 0 to GetDirDepth raises "DirIndex out of bounds in procedure SplitName".
void SplitName(const std::string& path, int32_t dir_index, std::string& dir, std::string& rest);

}  // namespace tav
