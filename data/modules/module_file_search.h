#pragma once

#include <optional>
#include <string>

namespace tav {

// How a module's description file was found: under its tree name or the mapped name (exact),
// under a pattern of its family (compatible), or not at all.
enum TModuleFind { mfNotFound = 0, mfExact = 1, mfCompatible = 2 };

struct TModuleFileHit {
  TModuleFind Find = mfNotFound;
  std::string File;       // the folder, "\" and the file's name
  std::string ShownName;  // the tree name after the mapping of well-known prefixes
};

// The first file below folder (a program path) whose name matches pattern ("*" any characters,
// "?" one, letter case ignored): the folder's files first, then each subfolder in turn, depth
// first; names in sorted order without regard to case. Hidden files count; folders whose names
// begin with "." are passed over, and a folder reached a second time (through a link) is not
// entered again.
std::optional<std::string> FindFirstFile(const std::string& folder, const std::string& pattern);

// The description file of a module: tree_name + ".IN2", then under the mapped name, then the
// name up to its last "_" followed by "_*.IN2", then the pattern of its first three fields with
// the second rewritten. A tree name holding "\", "/", "..", "*" or "?" finds nothing, as only
// the module's own name is looked for.
TModuleFileHit FindModuleFile(const std::string& folder, const std::string& tree_name);

}  // namespace tav
