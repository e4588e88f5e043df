#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace tav {

namespace detail {
std::string FormatArgs(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

template <typename T>
auto FormatArg(const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    return value.c_str();
  } else {
    return value;
  }
}
}  // namespace detail

// printf-style formatting that also takes std::string for %s; the locale never changes "."
template <typename... Args>
std::string Format(const char* pattern, const Args&... args) {
  return detail::FormatArgs(pattern, detail::FormatArg(args)...);
}

// The character, an ASCII letter in lower case.
inline char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
// Case-insensitive comparison of 8-bit texts (ASCII letters only, as the program's names are).
// Inline, as dictionaries compare names with it at every look-up.
inline bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}
// Below 0, 0 or above 0 as a sorts before, with or after b without regard to case.
int CompareText(const std::string& a, const std::string& b);
// The character, an ASCII letter in upper case.
char AsciiUpper(char c);
// The text with its ASCII letters in upper case.
std::string UpperCase(std::string text);

}  // namespace tav
