/*
 * Converts between program paths and Linux paths. JoinNames walks a path name by name and lets its
 * caller choose each spelling; LinuxPath uses it once to try the path as written and, if that does
 * not exist, again to correct the names from the folder listings. The existence checks go through
 * LinuxPath and so ignore case too.
 */
#include "script/paths/program_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "runtime/text/format.h"

namespace tav {

namespace {
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasDriveLetter(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

bool Exists(const std::string& path) {
  struct stat status;
  // lstat does not follow links, so a dangling link counts as existing and keeps its spelling.
  return ::lstat(path.c_str(), &status) == 0;
}

// The name in folder ("" for the current one) equal to name without regard to case; "" for none.
std::string FindWithoutCase(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  std::string found;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string candidate = entry->d_name;
    // readdir has no fixed order; taking the smallest match makes the choice repeatable. For
    // "readme", "README" wins over "Readme".
    if (SameText(candidate, name) && (found.empty() || candidate < found)) found = candidate;
  }
  ::closedir(dir);
  return found;
}

bool StatIs(const std::string& program_path, mode_t kind) {
  struct stat status;
  // stat follows links here, so a link to a folder counts as a folder.
  return !program_path.empty() && ::stat(LinuxPath(program_path).c_str(), &status) == 0 &&
         (status.st_mode & S_IFMT) == kind;
}

// The Linux path of a program path with each name as spell(folder so far, name) gives it.
template <typename Spell>
std::string JoinNames(const std::string& program_path, Spell spell) {
  // "C:\Data\\x.txt" becomes "/Data/x.txt": the drive is skipped, the root is written once and
  // repeated separators collapse. "C:Data" also starts at the root.
  const size_t start = HasDriveLetter(program_path) ? 2 : 0;
  std::string result =
      start > 0 || (!program_path.empty() && IsSeparator(program_path[0])) ? "/" : "";
  size_t position = start;
  while (position < program_path.size()) {
    if (IsSeparator(program_path[position])) {
      ++position;
      continue;
    }
    const size_t end = std::find_if(program_path.begin() + static_cast<ptrdiff_t>(position),
                                    program_path.end(), IsSeparator) -
                       program_path.begin();
    result += spell(result, program_path.substr(position, end - position));
    // Keeps a trailing separator, and lets spell append a name directly to the folder it is given.
    if (end < program_path.size()) result += '/';
    position = end + 1;
  }
  return result;
}
}  // namespace

std::string LinuxPath(const std::string& program_path) {
  // Most paths exist as written: one look at the whole path spares a look at each of its names.
  std::string as_written = JoinNames(program_path, [](const std::string&, std::string name) {
    return name;
  });
  if (Exists(as_written)) return as_written;
  bool look_up = true;  // false once a folder is missing: nothing below it exists either
  return JoinNames(program_path, [&look_up](const std::string& folder, std::string name) {
    // The folder already holds the corrected names, so each lookup searches the real folder:
    // "DATA\SUB" over "data/sub" finds "data" first and then looks for "SUB" in "data/".
    if (look_up && name != "." && name != ".." && !Exists(folder + name)) {
      std::string found = FindWithoutCase(folder, name);
      if (found.empty()) {
        look_up = false;
      } else {
        name = std::move(found);
      }
    }
    return name;
  });
}

std::string ProgramPath(const std::string& linux_path) {
  std::string result = linux_path;
  std::replace(result.begin(), result.end(), '/', '\\');
  return result;
}

bool FileExists(const std::string& program_path) { return StatIs(program_path, S_IFREG); }

bool DirectoryExists(const std::string& program_path) { return StatIs(program_path, S_IFDIR); }

std::string ProgramFile() {
  std::error_code error;
  // With the error code given, a failed read yields an empty path instead of an exception, and the
  // result is "".
  return ProgramPath(std::filesystem::read_symlink("/proc/self/exe", error).string());
}

std::string ProgramFolder() {
  const std::string file = ProgramFile();
  const size_t separator = file.find_last_of('\\');
  // An empty program file has no separator and gives the root; otherwise the + 1 keeps the
  // trailing separator.
  return separator == std::string::npos ? "\\" : file.substr(0, separator + 1);
}

std::string CurrentFolder() {
  std::error_code error;
  // A failure gives "" here as well, not an exception.
  return ProgramPath(std::filesystem::current_path(error).string());
}

}  // namespace tav
