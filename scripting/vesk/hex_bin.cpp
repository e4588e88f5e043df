/*
 * Converts between raw bytes and their hexadecimal text, two digits to a byte, high digit first.
 */
#include "scripting/vesk/hex_bin.h"

#include "runtime/exception.h"
#include "runtime/text/number_text.h"

namespace tav {

std::string HexToBin(const std::string& text) {
  if (text.size() % 2 != 0) throw Exception("HexToBin: length of string must be a multiple of 2");
  std::string bytes;
  bytes.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    // "$" makes the parser read exactly the two digits as hexadecimal: no sign, no blank.
    bytes += static_cast<char>(StrToInt64(std::string{'$', text[i], text[i + 1]}));
  }
  return bytes;
}

std::string BinToHex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const char byte : bytes) {
    // Unsigned first: a char of 0x80 or above may be negative, and shifting it would give a
    // negative index. 0xAF splits into 10 and 15, giving "AF".
    const auto value = static_cast<unsigned char>(byte);
    text += kDigits[value >> 4];
    text += kDigits[value & 0x0F];
  }
  return text;
}

}  // namespace tav
