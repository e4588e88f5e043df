#pragma once

#include <string>

namespace tav {

// Replaces the file target_name by new_name (both program paths) and keeps the previous target
// as a backup beside it, with the extension ".bak". The target is never missing meanwhile: it
// is replaced in one step. False, with nothing changed, when the target does not exist or cannot
// be replaced; raises when an old backup cannot be deleted.
bool ReplaceFileKeepBackup(const std::string& new_name, const std::string& target_name);

}  // namespace tav
