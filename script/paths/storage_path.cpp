/*
 * Cuts paths as plain text at "\" only; a "/" is an ordinary character here.
 */
#include "script/paths/storage_path.h"

#include <algorithm>

#include "runtime/exception.h"

namespace tav {

int32_t CountPathDelimiters(const std::string& path) {
  return static_cast<int32_t>(std::count(path.begin(), path.end(), '\\'));
}

bool IsAbsolutePath(const std::string& path) {
  return (!path.empty() && path[0] == '\\') ||
         (path.size() >= 3 && path[1] == ':' && path[2] == '\\');
}

int32_t GetDirDepth(const std::string& path) {
  return CountPathDelimiters(path) - (IsAbsolutePath(path) ? 1 : 0);
}

void SplitName(const std::string& path, int32_t dir_index, std::string& dir, std::string& rest) {
  if (dir_index < 0 || dir_index > GetDirDepth(path))
    throw Exception("DirIndex out of bounds in procedure SplitName");
  const bool absolute = IsAbsolutePath(path);
  dir.clear();
  rest.clear();
  // Starting at -1 lets the root's separator raise the count to 0 without being a cut for higher
  // indexes. "C:\a\b" at index 1 gives "C:\a" and "b".
  int32_t separators = absolute ? -1 : 0;
  for (const char c : path) {
    if (c == '\\' && ++separators == dir_index) continue;
    (separators < dir_index ? dir : rest) += c;
  }
  // At depth 0 the cut fell on the root's separator and dropped it, so it is put back.
  if (absolute && GetDirDepth(path) == 0) dir += '\\';
  if (!absolute && dir_index == 0) dir.assign(1, '.');
}

}  // namespace tav
