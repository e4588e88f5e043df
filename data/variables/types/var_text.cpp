/*
 * Builds width masks, trims text and reads hexadecimal input, raising an Exception for empty
 * input.
 */
#include "data/variables/types/var_text.h"

#include "runtime/exception.h"
#include "runtime/text/number_text.h"

namespace tav {

uint64_t WidthMask(int32_t bytes) {
  // Shifting a 64-bit value by 64 is undefined, hence the separate case; 2 bytes give FFFF hex, 0
  // bytes give 0.
  return bytes >= 8 ? ~uint64_t{0} : (uint64_t{1} << 8 * bytes) - 1;
}

std::string TrimBlanks(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

uint64_t ReadVarHexText(const std::string& text) {
  std::string digits = TrimBlanks(text);
  if (digits.empty()) throw Exception("Invalid Hexadecimal Value!");
  if (digits.back() == 'h' || digits.back() == 'H') digits.pop_back();
  // " 1Fh " arrives here as "1F", becomes "$1F" and reads as 31.
  return static_cast<uint64_t>(StrToInt64(digits.starts_with('$') ? digits : "$" + digits));
}

void RaiseDataLength() { throw Exception("Data length to big for this data type"); }

}  // namespace tav
