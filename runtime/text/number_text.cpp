/*
 * Turns texts into integers and reals and reals into texts, independent of the locale. The three
 * integer readers share ReadInteger and differ in width and accepted hexadecimal prefixes.
 * StrToFloat checks the syntax itself before a library routine converts the number, so forms such
 * as "inf" or hexadecimal reals do not get through. Text that does not fit raises an exception
 * that quotes it. FloatToStr writes at most 15 significant digits.
 */
#include "runtime/text/number_text.h"

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <span>
#include <string_view>
#include <type_traits>

#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

[[noreturn]] void NotAnInteger(const std::string& text) {
  throw Exception(Format("'%s' is not a valid integer value", text));
}

[[noreturn]] void NotAReal(const std::string& text) {
  throw Exception(Format("'%s' is not a valid floating point value", text));
}

// Skips the digits from position i on; true when there was at least one.
bool SkipDigits(const std::string& text, size_t& i) {
  // On return i stands at the first character that is no digit, or at the end.
  const size_t start = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i > start;
}

locale_t ClassicLocale() {
  // Created once and kept for the life of the process; with it strtod_l takes "." as the decimal
  // point whatever setlocale has chosen.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

// The integer after leading blanks and an optional sign: decimal digits, or hexadecimal digits
// after a prefix of hex_prefixes that fill all bits of TInt.
template <class TInt>
TInt ReadInteger(const std::string& text, std::span<const std::string_view> hex_prefixes) {
  using TUnsigned = std::make_unsigned_t<TInt>;
  constexpr TUnsigned kMax = std::numeric_limits<TUnsigned>::max();
  // Blanks may lead but not trail: the loops below refuse a blank behind the digits.
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::string_view rest = std::string_view(text).substr(i);
  const auto prefix = std::find_if(hex_prefixes.begin(), hex_prefixes.end(),
                                   [rest](std::string_view p) { return rest.starts_with(p); });
  TUnsigned magnitude = 0;
  if (prefix != hex_prefixes.end()) {
    i += prefix->size();
    if (i == text.size()) NotAnInteger(text);
    for (; i < text.size(); ++i) {
      const int digit = HexDigit(text[i]);
      // Above kMax >> 4 the top four bits are in use and another digit would push them out.
      // Leading zeros are free, and "$FFFFFFFF" read as int32_t gives -1.
      if (digit < 0 || magnitude > (kMax >> 4)) NotAnInteger(text);
      magnitude = static_cast<TUnsigned>(magnitude << 4 | static_cast<TUnsigned>(digit));
    }
  } else {
    // The negative side reaches one further: 2147483648 against 2147483647 for int32_t.
    const TUnsigned limit = negative ? TUnsigned{kMax / 2 + 1} : TUnsigned{kMax / 2};
    if (i == text.size()) NotAnInteger(text);
    for (; i < text.size(); ++i) {
      if (!IsDigit(text[i])) NotAnInteger(text);
      const auto digit = static_cast<TUnsigned>(text[i] - '0');
      // Tested before multiplying, so nothing wraps: after 214748364 a positive int32_t can take a
      // 7, as (limit - 7) / 10 is 214748364, but not an 8, which gives 214748363.
      if (magnitude > (limit - digit) / 10) NotAnInteger(text);
      magnitude = static_cast<TUnsigned>(magnitude * 10 + digit);
    }
  }
  // Negating as unsigned yields the lowest value too, without signed overflow.
  return static_cast<TInt>(negative ? static_cast<TUnsigned>(0 - magnitude) : magnitude);
}

constexpr std::string_view kScriptHexPrefix[] = {"$"};
constexpr std::string_view kHexPrefixes[] = {"$", "0x", "0X", "x", "X"};
}  // namespace

// Knows "$" alone, so "0x10" is refused at its "x".
int64_t StrToInt64(const std::string& text) { return ReadInteger<int64_t>(text, kScriptHexPrefix); }

int32_t StrToInt(const std::string& text) { return ReadInteger<int32_t>(text, kHexPrefixes); }

int64_t StrToInt64AnyPrefix(const std::string& text) {
  return ReadInteger<int64_t>(text, kHexPrefixes);
}

double StrToFloat(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = SkipDigits(text, i);
  if (i < text.size() && text[i] == '.') {
    ++i;
    // SkipDigits stands first so that it runs even when integer digits were seen. "5." and ".5"
    // pass, a lone "." does not.
    digits = SkipDigits(text, i) || digits;
  }
  if (!digits) NotAReal(text);
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (!SkipDigits(text, i)) NotAReal(text);
  }
  const size_t end = i;
  while (i < text.size() && text[i] == ' ') ++i;
  // Unlike the integers, a real may have blanks behind it.
  if (i != text.size()) NotAReal(text);

  // from_chars rounds as strtod does, many times faster; what it declines (a "+", a value out of
  // range) goes to strtod, which decides as it always has.
  double value = 0;
  const char* const last = text.data() + end;
  const auto [stop, error] = std::from_chars(text.data() + start, last, value);
  if (error == std::errc() && stop == last) return value;
  const std::string number = text.substr(start, end - start);
  // strtod_l sets errno on failure but does not clear it, so an old value would mislead the test
  // below.
  errno = 0;
  value = strtod_l(number.c_str(), nullptr, ClassicLocale());
  // ERANGE also reports values too small; those are kept as the tiny number or zero returned,
  // while "1e400" is refused.
  if (errno == ERANGE && std::isinf(value)) NotAReal(text);
  return value;
}

std::string FloatToStr(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Negative zero compares equal as well and loses its sign.
  if (value == 0) return "0";
  // d.dddddddddddddde[+-]x: the 15 significant digits, rounded, and the decimal exponent.
  char scientific[32] = {};
  // Without a sign the places are fixed: digit at 0, point at 1, 14 decimals from 2, "e" at 16,
  // exponent sign at 17. The spare byte keeps the terminating zero that atoi needs.
  std::to_chars(scientific, scientific + sizeof scientific - 1, std::fabs(value),
                std::chars_format::scientific, 14);
  char digits[15];
  digits[0] = scientific[0];
  std::copy_n(scientific + 2, 14, digits + 1);
  const int exponent = std::atoi(scientific + 17);
  int count = 15;  // without trailing zeros; the first digit is never 0
  while (digits[count - 1] == '0') --count;

  // Built in place: this writes every real of a file and every scaled parameter value.
  char text[32];
  // The longest results, such as a sign, 15 digits, a point and "E-308", take 22 characters and
  // fit.
  char* out = text;
  if (value < 0) *out++ = '-';
  // Plain notation covers exponents -5 to 14: 0.00001 stays as it is, while 0.000001 becomes
  // "1E-6" and 10 to the 15th "1E15".
  if (exponent < -5 || exponent >= 15) {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = '.';
      out = std::copy(digits + 1, digits + count, out);
    }
    *out++ = 'E';
    out = std::to_chars(out, text + sizeof text, exponent).ptr;
  } else if (exponent < 0) {
    *out++ = '0';
    *out++ = '.';
    // 0.00012 has exponent -4, so three zeros follow the point before "12".
    out = std::fill_n(out, -exponent - 1, '0');
    out = std::copy(digits, digits + count, out);
  } else if (count <= exponent + 1) {
    out = std::copy(digits, digits + count, out);
    // 1200 keeps the digits "12" with exponent 3, so two zeros are added back.
    out = std::fill_n(out, exponent + 1 - count, '0');
  } else {
    // 12.5 has exponent 1: two digits, the point, then the "5" that remains.
    out = std::copy(digits, digits + exponent + 1, out);
    *out++ = '.';
    out = std::copy(digits + exponent + 1, digits + count, out);
  }
  return std::string(text, out);
}

}  // namespace tav
