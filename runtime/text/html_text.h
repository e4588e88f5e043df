#pragma once

#include <string>

namespace tav {

// A text of a drive or a description as HTML content: markup in it stays text (&, <, > and "
// escaped), and each carriage return, a line break of a help text, becomes line_break.
std::string HtmlEscaped(const std::string& text, const char* line_break = "<p>");

}  // namespace tav
