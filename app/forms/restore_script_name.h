#pragma once

#include <string>

namespace tav {

// Whether a restore script's name, which a drive image names, stays a plain name in the archive's
// folder: not empty, without "\", "/", ":" and "..".
bool IsPlainScriptName(const std::string& name);

}  // namespace tav
