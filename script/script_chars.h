#pragma once

#include <cstdint>

namespace tav {

// The character classes of script text. Every other character may stand only inside strings
// and comments.
constexpr bool IsScriptWhitespace(uint8_t c) { return c == 0 || c == 8 || c == 9 || c == 10 || c == 13 || c == 32; }
constexpr bool IsLineEnd(uint8_t c) { return c == 10 || c == 13; }
constexpr bool IsDecimalDigit(uint8_t c) { return c >= '0' && c <= '9'; }
constexpr bool IsHexDigit(uint8_t c) {
  return IsDecimalDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
constexpr bool IsNameStart(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
constexpr bool IsNameChar(uint8_t c) { return IsNameStart(c) || IsDecimalDigit(c); }
// Joins the parts of a name, as in ns:a.b; a name start must follow it.
constexpr bool IsNameSeparator(uint8_t c) { return c == '.' || c == ':'; }
constexpr bool IsCompositeLetter(uint8_t c) { return c >= 'A' && c <= 'Z'; }

}  // namespace tav
