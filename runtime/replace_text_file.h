#pragma once

#include <string>

namespace tav {

// Writes text as the whole content of a Linux path: into a temporary beside it, renamed into
// place once complete, so that a failure keeps the file that was there. Raises "Cannot create
// file "<name>". <reason>".
void ReplaceTextFile(const std::string& file_name, const std::string& text);

}  // namespace tav
