#pragma once

#include <string>

namespace tav {

// Replaces target_file by new_file and keeps the previous target as a backup beside it, with
// the extension ".bak". The target is never missing meanwhile: it is replaced in one step.
// False, with nothing changed, when the target does not exist or cannot be replaced; raises
// when an old backup cannot be deleted.
bool ReplaceFileKeepBackup(const std::string& new_file, const std::string& target_file);

}  // namespace tav
