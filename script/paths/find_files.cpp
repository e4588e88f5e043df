/*
 * Lists one folder: entries are matched by name, filtered by attributes and then sorted. The
 * folder part of the pattern goes through LinuxPath and only the last part is matched here, so
 * wildcards have no meaning in folder names.
 */
#include "script/paths/find_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "runtime/text/format.h"
#include "script/paths/file_attributes.h"
#include "script/paths/file_name_part.h"
#include "script/paths/program_path.h"

namespace tav {

namespace {
// Greedy matching that returns to the last "*" on a mismatch: linear in the pattern for each
// position of the name, however many "*" it holds.
bool Matches(const std::string& name, const std::string& pattern) {
  size_t n = 0;
  size_t p = 0;
  size_t star = std::string::npos;
  size_t star_name = 0;
  while (n < name.size()) {
    // Tested before the plain comparison, because a Linux name may itself contain "*". The star
    // takes nothing at first and one more character after each mismatch: for "abcbd" and "a*bd" it
    // takes "", then "b", then "bc", after which "bd" fits the end.
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_name = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || AsciiUpper(pattern[p]) == AsciiUpper(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// As Matches, and a final ".*" also matches names without an extension.
bool MatchesWildcard(const std::string& name, const std::string& pattern) {
  // "read.*" is also tried as "read", so it finds both "read" and "read.txt".
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      Matches(name, pattern.substr(0, pattern.size() - 2))) {
    return true;
  }
  return Matches(name, pattern);
}
}  // namespace

std::vector<TFoundFile> FindFiles(const std::string& pattern, int32_t attributes) {
  const std::string program_folder = FileNamePart(pattern, fpFolder);
  const std::string folder = program_folder.empty() ? "." : LinuxPath(program_folder);
  const std::string name_pattern = FileNamePart(pattern, fpName);
  // Read-only and archive bits never exclude an entry. With attributes 0 the entries "." and ".."
  // drop out as folders; with faDirectory they are listed.
  const int32_t excluded = ~attributes & (faHidden | faSysFile | faDirectory);
  std::vector<TFoundFile> found;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return found;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat status;
    // The name is tested first to spare a stat. An entry that stat cannot reach, such as a
    // dangling link, is skipped.
    if (!MatchesWildcard(name, name_pattern) ||
        ::stat((folder + "/" + name).c_str(), &status) != 0) {
      continue;
    }
    const int32_t entry_attributes = FileAttributes(name, status);
    if ((entry_attributes & excluded) != 0) continue;
    found.push_back(TFoundFile{entry_attributes, name, static_cast<int64_t>(status.st_size),
                               DosDateTime(status.st_mtime)});
  }
  ::closedir(dir);
  // Names that differ only in case compare equal, so their order among themselves is not fixed.
  std::sort(found.begin(), found.end(), [](const TFoundFile& a, const TFoundFile& b) {
    return UpperCase(a.name) < UpperCase(b.name);
  });
  return found;
}

}  // namespace tav
