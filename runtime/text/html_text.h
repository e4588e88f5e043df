#pragma once

#include <string>

namespace tav {

// A text for a page a browser shows: markup characters stay text ("&amp;", "&lt;", "&gt;",
// "&quot;") and each carriage return, a line break of a help text, becomes a paragraph ("<p>").
std::string HtmlEscaped(const std::string& text);

}  // namespace tav
