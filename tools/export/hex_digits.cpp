/*
 * Renders the low bits of an integer as fixed-width upper-case hexadecimal, filling the digits
 * from the right.
 */
#include "tools/export/hex_digits.h"

namespace tav {

void AppendHexDigits(std::string& text, int64_t value, int32_t digits) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  const size_t end = text.size() + static_cast<size_t>(digits);
  text.resize(end);
  // Unsigned, so that -1 in four digits gives FFFF.
  auto bits = static_cast<uint64_t>(value);
  for (size_t i = end; i > end - static_cast<size_t>(digits); --i, bits >>= 4) {
    text[i - 1] = kDigits[bits & 0xF];
  }
}

std::string HexDigits(int64_t value, int32_t digits) {
  std::string text;
  AppendHexDigits(text, value, digits);
  return text;
}

}  // namespace tav
