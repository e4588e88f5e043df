/*
 * Formats printf patterns into strings of the exact length and handles letter case byte by byte,
 * without the locale.
 */
#include "runtime/text/format.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace tav {

namespace detail {
std::string FormatArgs(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  va_list copy;
  // The measuring pass uses up its argument list, so the writing pass needs one of its own.
  va_copy(copy, args);
  const int size = std::vsnprintf(nullptr, 0, pattern, copy);
  va_end(copy);
  std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  if (size > 0) std::vsnprintf(text.data(), text.size() + 1, pattern, args);
  va_end(args);
  return text;
}
}  // namespace detail

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

int CompareText(const std::string& a, const std::string& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const int difference =
        static_cast<unsigned char>(AsciiLower(a[i])) - static_cast<unsigned char>(AsciiLower(b[i]));
    if (difference != 0) return difference;
  }
  // When the texts are equal up to the shorter length, the shorter comes first: abc against abcd
  // gives -1.
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::string UpperCase(std::string text) {
  for (char& c : text) c = AsciiUpper(c);
  return text;
}

}  // namespace tav
