#pragma once

#include <array>
#include <cstdint>

namespace tav {

// The character classes of script text. Every other character may stand only inside strings
// and comments.
namespace script_chars {
enum : uint8_t {
  kWhite = 1,
  kDigit = 2,
  kHex = 4,
  kNameStart = 8,
  kNameChar = 16,
  kSeparator = 32
};

constexpr std::array<uint8_t, 256> kClasses = [] {
  std::array<uint8_t, 256> classes{};
  for (const int c : {0, 8, 9, 10, 13, 32}) classes[c] = kWhite;
  for (int c = '0'; c <= '9'; ++c) classes[c] = kDigit | kHex | kNameChar;
  for (int c = 'A'; c <= 'Z'; ++c) classes[c] = kNameStart | kNameChar;
  for (int c = 'a'; c <= 'z'; ++c) classes[c] = kNameStart | kNameChar;
  for (int c = 'A'; c <= 'F'; ++c) classes[c] |= kHex;
  for (int c = 'a'; c <= 'f'; ++c) classes[c] |= kHex;
  classes['_'] = kNameStart | kNameChar;
  classes['.'] = classes[':'] = kSeparator;
  return classes;
}();
}  // namespace script_chars

constexpr bool IsScriptWhitespace(uint8_t c) {
  return script_chars::kClasses[c] & script_chars::kWhite;
}
constexpr bool IsLineEnd(uint8_t c) { return c == 10 || c == 13; }
constexpr bool IsDecimalDigit(uint8_t c) {
  return script_chars::kClasses[c] & script_chars::kDigit;
}
constexpr bool IsHexDigit(uint8_t c) { return script_chars::kClasses[c] & script_chars::kHex; }
constexpr bool IsNameStart(uint8_t c) {
  return script_chars::kClasses[c] & script_chars::kNameStart;
}
constexpr bool IsNameChar(uint8_t c) { return script_chars::kClasses[c] & script_chars::kNameChar; }
// Joins the parts of a name, as in ns:a.b; a name start must follow it.
constexpr bool IsNameSeparator(uint8_t c) {
  return script_chars::kClasses[c] & script_chars::kSeparator;
}
constexpr bool IsCompositeLetter(uint8_t c) { return c >= 'A' && c <= 'Z'; }

}  // namespace tav
