/*
 * Escapes a text in one pass over its characters, so an "&" written by an escape is not escaped
 * again; line_break goes in unchanged, as markup.
 */
#include "runtime/text/html_text.h"

namespace tav {

std::string HtmlEscaped(const std::string& text, const char* line_break) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\r':
        escaped += line_break;
        break;
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace tav
