/*
 * Converts text between Windows-1252 and UTF-8, one character at a time by way of its code point.
 * Both directions share one table for the bytes 0x80 to 0x9F: CodePointOf reads it directly and
 * ByteOf searches it backwards. Input that cannot be converted never fails; it yields '?'.
 */
#include "ui/code_page.h"

#include <cstdint>

namespace tav {

namespace {
// Code points of the bytes 0x80 to 0x9F; 0 where the code page has no character.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t CodePointOf(unsigned char byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  const char32_t mapped = kHighControls[byte - 0x80];
  return mapped ? mapped : byte;  // unassigned bytes pass as the C1 controls
}

// Three bytes are enough here, as no code point from CodePointOf lies above 0xFFFF: 0x20AC becomes
// E2 82 AC.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Unassigned bytes survive a round trip, since the search goes through CodePointOf: 0x81 maps to
// itself both ways.
char ByteOf(char32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
  for (int byte = 0x80; byte < 0xA0; ++byte) {
    if (CodePointOf(static_cast<unsigned char>(byte)) == code) return static_cast<char>(byte);
  }
  return '?';
}
}  // namespace

std::string Cp1252ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char byte : text) AppendUtf8(out, CodePointOf(byte));
  return out;
}

std::string Utf8ToCp1252(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    if (length == 0 || i + length > text.size()) {
      out += '?';  // not UTF-8
      ++i;
      continue;
    }
    // The mask drops the length bits of the lead byte: for E2 82 AC it is 0x0F, leaving 2, and the
    // loop then builds 0x82 and 0x20AC, which ByteOf turns into 0x80.
    char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = valid && (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    out += valid ? ByteOf(code) : '?';
    // After a bad sequence only its lead is skipped, so a valid character right behind it is still
    // read.
    i += valid ? length : 1;
  }
  return out;
}

}  // namespace tav
