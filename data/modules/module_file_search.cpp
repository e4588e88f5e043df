/*
 * Looks up a module's description file below a folder by trying ever looser names: the tree name,
 * its mapped form, its family and at last its drive generation. FindModuleFile stops at the first
 * hit, so an exact file wins over a compatible one. Each try is a new walk of the folder tree
 * through FindIn, with its own record of the folders entered.
 */
#include "data/modules/module_file_search.h"

#include <sys/stat.h>

#include <array>
#include <set>
#include <utility>

#include "script/paths/file_attributes.h"
#include "script/paths/find_files.h"
#include "script/paths/program_path.h"

namespace tav {

namespace {
constexpr char kExtension[] = ".IN2";
constexpr char kFamilyPattern[] = "_*.IN2";

using TFolderId = std::pair<dev_t, ino_t>;

std::optional<std::string> FindIn(const std::string& folder, const std::string& pattern,
                                  std::set<TFolderId>& entered) {
  struct stat status;
  // Device and inode identify a folder whatever path led to it, so a link back to a parent ends
  // here instead of recursing forever. A folder that stat cannot reach gives no hit rather than an
  // error.
  if (::stat(LinuxPath(folder).c_str(), &status) != 0 ||
      !entered.insert({status.st_dev, status.st_ino}).second) {
    return std::nullopt;
  }
  const std::vector<TFoundFile> files = FindFiles(folder + "\\" + pattern, faHidden);
  if (!files.empty()) return folder + "\\" + files.front().name;
  for (const TFoundFile& entry : FindFiles(folder + "\\*", faHidden | faDirectory)) {
    // The test for the leading dot also stops "..", which would lead the walk out of the folder.
    if ((entry.attributes & faDirectory) == 0 || entry.name.starts_with(".")) continue;
    if (auto hit = FindIn(folder + "\\" + entry.name, pattern, entered)) return hit;
  }
  return std::nullopt;
}

// A name that could reach outside the folder or match other modules' files.
bool IsUnsafeTreeName(const std::string& tree_name) {
  return tree_name.find_first_of("\\/*?") != std::string::npos ||
         tree_name.find("..") != std::string::npos;
}

// Drive families whose files carry a shorter prefix than their tree names.
std::string MappedName(const std::string& tree_name) {
  const size_t separator = tree_name.find('_');
  if (separator == std::string::npos) return tree_name;
  const std::string prefix = tree_name.substr(0, separator);
  const std::string rest = tree_name.substr(separator + 1);
  if (prefix == "ApplTr7300Kelvarina") return "ApplTrKelvarina_" + rest;
  if (prefix == "ApplTr7300Morvanestad") return "ApTrMorvanestad_" + rest;
  if (prefix == "IntfTr7300Quarnelo") return "IntfTrQuarnelo" + rest;
  return tree_name;
}

// The first three fields, the second rewritten to the name of its drive generation.
std::string GenerationPattern(const std::string& tree_name) {
  std::array<std::string, 3> fields;
  size_t start = 0;
  for (std::string& field : fields) {
    // Fields the name lacks stay empty: "Abc" ends as "Abc_K7300__*.IN2".
    if (start > tree_name.size()) break;
    const size_t end = tree_name.find('_', start);
    field = tree_name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? tree_name.size() + 1 : end + 1;
  }
  std::string& generation = fields[1];
  if (const size_t kvn = generation.find("KVN"); kvn != std::string::npos) {
    // Text before the marker is dropped with it: "A_KVN12_C_D" becomes "A_W12_C_*.IN2". The next
    // branch turns "XR730005" into "W4005" but leaves a plain "R7300" as it is.
    generation = "W" + generation.substr(kvn + 3);
  } else if (const size_t r7300 = generation.find("R7300");
             generation != "R7300" && r7300 != std::string::npos) {
    generation = "W40" + generation.substr(r7300 + 5);
  } else if (generation.empty()) {
    generation = "K7300";
  }
  return fields[0] + "_" + fields[1] + "_" + fields[2] + kFamilyPattern;
}
}  // namespace

std::optional<std::string> FindFirstFile(const std::string& folder, const std::string& pattern) {
  std::set<TFolderId> entered;
  return FindIn(folder, pattern, entered);
}

TModuleFileHit FindModuleFile(const std::string& folder, const std::string& tree_name) {
  TModuleFileHit hit;
  hit.ShownName = tree_name;
  if (IsUnsafeTreeName(tree_name)) return hit;
  const auto found = [&hit](std::optional<std::string> file, TModuleFind find) {
    if (!file) return false;
    hit.File = std::move(*file);
    hit.Find = find;
    return true;
  };
  if (found(FindFirstFile(folder, tree_name + kExtension), mfExact)) return hit;
  if (tree_name.find('_') != std::string::npos) {
    // From here on the mapped name is also the base of the family and generation patterns.
    hit.ShownName = MappedName(tree_name);
    if (found(FindFirstFile(folder, hit.ShownName + kExtension), mfExact)) return hit;
  }
  const size_t last = hit.ShownName.rfind('_');
  // "A_B_C" is looked for as "A_B_*.IN2", so files that differ only in the last field count as
  // compatible.
  const std::string family =
      (last == std::string::npos ? std::string() : hit.ShownName.substr(0, last)) + kFamilyPattern;
  if (found(FindFirstFile(folder, family), mfCompatible)) return hit;
  found(FindFirstFile(folder, GenerationPattern(hit.ShownName)), mfCompatible);
  return hit;
}

}  // namespace tav
