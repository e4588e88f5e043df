#pragma once

#include <string>

namespace tav {

// A text of a drive or a description as HTML content: markup in it stays text (&, <, > and "
// escaped), and each carriage return becomes line_break.
std::string HtmlEscaped(const std::string& text, const char* line_break);

}  // namespace tav
