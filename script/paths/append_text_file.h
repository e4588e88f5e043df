#pragma once

#include <string>

namespace tav {

// Appends text to the existing file of a program path. A file that is missing or cannot be
// written raises "Cannot open file "<name>". <reason>" or "Cannot write file "<name>".
// <reason>"; the file is closed either way.
void AppendTextFile(const std::string& program_path, const std::string& text);

}  // namespace tav
