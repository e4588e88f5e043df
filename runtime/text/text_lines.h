#pragma once

#include <string>
#include <vector>

namespace tav {

// The lines of a text, without their ends; CR, LF and CR LF each end one line, and a last line
// without an end counts too.
std::vector<std::string> SplitLines(const std::string& text);
// The text in one line: each line end (CR, LF or CR LF) a blank.
std::string OneLine(const std::string& text);

}  // namespace tav
