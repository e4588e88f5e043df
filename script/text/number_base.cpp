/*
 * Converts 64-bit integers to text and back, with digits taken either from 0-9 and A-Z or from an
 * alphabet the caller gives. Both writers go through WriteDigits and both readers through
 * ReadDigits, so the sign and the limits of 64 bits are treated alike for the two digit sets. The
 * readers differ in the function that values one digit, which is also where an invalid character
 * raises. No state is kept between calls.
 */
#include "script/text/number_base.h"

#include <algorithm>

#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
constexpr const char* kDigits36 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The digits come out lowest first and the sign is appended last, so one reversal puts both in
// place: -26 in base 16 builds "A1-" and returns "-1A".
std::string WriteDigits(int64_t value, const char* digits, uint64_t base) {
  // The magnitude in unsigned arithmetic, which also holds that of the most negative value.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string text;
  // The body runs once even for a magnitude of 0, which therefore gives "0" and not an empty text.
  do {
    text += digits[magnitude % base];
    magnitude /= base;
  } while (magnitude != 0);
  if (value < 0) text += '-';
  std::reverse(text.begin(), text.end());
  return text;
}

// Reads the digits after an optional "-", each valued by digit_value, in wrap-around
// arithmetic.
template <class TDigitValue>
int64_t ReadDigits(const std::string& text, uint64_t base, TDigitValue digit_value) {
  const bool negative = !text.empty() && text[0] == '-';
  uint64_t value = 0;
  for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
    // For "-1A" in base 16 the value goes 1, then 1 * 16 + 10 = 26, and is negated after the loop.
    value = value * base + digit_value(text[i]);
  }
  return static_cast<int64_t>(negative ? 0 - value : value);
}
}  // namespace

std::string IntToStrBaseX(int32_t base, int64_t value) {
  if (base < 2 || base > 36) throw Exception("IntToStrBaseX: Base must between 2 and 36");
  return WriteDigits(value, kDigits36, static_cast<uint64_t>(base));
}

int32_t Char36ToInt(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'Z') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'z') return digit - 'a' + 10;
  throw Exception("Char36ToInt: Value has to be '0'..'9', 'A'..'Z' or 'a'..'z'");
}

int64_t StrBaseXToInt(const std::string& text, int64_t base) {
  return ReadDigits(text, static_cast<uint64_t>(base), [base](char c) {
    const int32_t digit = Char36ToInt(c);
    if (digit >= base)
      throw Exception(Format("StrBaseXToInt: Invalid char '%s' in string", std::string(1, c)));
    return static_cast<uint64_t>(digit);
  });
}

std::string IntToStrChArr(const std::string& alphabet, int64_t value) {
  return WriteDigits(value, alphabet.c_str(), alphabet.size());
}

int64_t StrChArrToInt(const std::string& text, const std::string& alphabet) {
  return ReadDigits(text, alphabet.size(), [&alphabet](char c) {
    const size_t digit = alphabet.find(c);
    if (digit == std::string::npos)
      throw Exception(Format("StrChArrToInt: Invalid char '%s' in string", std::string(1, c)));
    return static_cast<uint64_t>(digit);
  });
}

}  // namespace tav
