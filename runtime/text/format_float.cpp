/*
 * Writes a real as a number picture describes. FormatFloat splits the picture into sections, picks
 * one by the sign of the value, reads it into a TNumberPicture and has Digits or Scientific write
 * the magnitude. The sign is kept apart until the end, because a section for negative values shows
 * its own and a value rounded to zero shows none.
 */
#include "runtime/text/format_float.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace tav {

namespace {

// Limits zeros and hashes together, and with them the decimals asked of snprintf.
constexpr int kMostDecimals = 18;

// One section of a picture, read into its parts.
struct TNumberPicture {
  std::string Prefix;  // literal text before the first digit
  std::string Suffix;  // literal text after the last digit or exponent
  // The least number of integer digits; a "#" before the point adds nothing to it.
  int IntegerZeros = 0;
  bool Thousands = false;
  int DecimalZeros = 0;
  // Decimals dropped again where they are trailing zeros.
  int DecimalHashes = 0;
  bool Exponent = false;
  bool ExponentPlus = false;
  char ExponentLetter = 'E';
  int ExponentDigits = 0;
};

// Splits at ";" outside quotes. The quotes stay in the sections, as ReadPicture needs them to tell
// literal text. There is at least one section, if an empty one.
std::vector<std::string> Sections(const std::string& picture) {
  std::vector<std::string> sections(1);
  char quote = 0;
  for (char c : picture) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  return sections;
}

TNumberPicture ReadPicture(const std::string& section) {
  TNumberPicture picture;
  bool digits_seen = false;
  bool after_point = false;
  for (size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    std::string& literal = digits_seen ? picture.Suffix : picture.Prefix;
    if (c == '"' || c == '\'') {
      const size_t end = section.find(c, i + 1);
      literal += section.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      // An unclosed quote takes the rest of the section as literal text.
      if (end == std::string::npos) break;
      i = end;
    } else if (c == '0' || c == '#') {
      digits_seen = true;
      if (!after_point) {
        if (c == '0') ++picture.IntegerZeros;
      } else if (c == '0') {
        // In "0.#0" the "#" has counted 1, so the "0" makes two fixed decimals.
        picture.DecimalZeros += picture.DecimalHashes + 1;  // a "0" after "#" shows both
        picture.DecimalHashes = 0;
      } else {
        ++picture.DecimalHashes;
      }
    } else if (c == '.' && !after_point && !picture.Exponent) {
      digits_seen = true;
      after_point = true;
    } else if (c == ',' && !after_point) {
      picture.Thousands = true;
    } else if ((c == 'E' || c == 'e') && digits_seen && i + 1 < section.size() &&
               (section[i + 1] == '+' || section[i + 1] == '-')) {
      // Reached only with a digit before and a sign behind the letter; any other "E" stays literal
      // text.
      picture.Exponent = true;
      picture.ExponentLetter = c;
      picture.ExponentPlus = section[i + 1] == '+';
      i += 2;
      while (i < section.size() && section[i] == '0' && picture.ExponentDigits < 4) {
        ++picture.ExponentDigits;
        ++i;
      }
      // The loop's own ++i follows, so this keeps the character after the exponent from being
      // skipped.
      --i;
    } else {
      literal += c;
    }
  }
  picture.DecimalZeros = std::min(picture.DecimalZeros, kMostDecimals);
  // Fixed decimals come first and hashes get what is left: 10 zeros and 12 hashes leave 8 hashes.
  picture.DecimalHashes = std::min(picture.DecimalHashes, kMostDecimals - picture.DecimalZeros);
  return picture;
}

std::string Grouped(const std::string& digits) {
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes wherever a multiple of three digits remains: 1234567 gets one with 6 and one
    // with 3 left, "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// The magnitude's digits, rounded to the picture's decimals, without sign or exponent.
std::string Digits(const TNumberPicture& picture, double magnitude) {
  const int decimals = picture.DecimalZeros + picture.DecimalHashes;
  // The first call only measures, since a large double can have 309 integer digits.
  std::vector<char> buffer(std::snprintf(nullptr, 0, "%.*f", decimals, magnitude) + 1);
  std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, magnitude);
  std::string text(buffer.data());
  const size_t point = text.find('.');
  std::string integer = text.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  // Takes off trailing zeros down to the fixed decimals: 1.5 in "0.0##" is first "1.500", then
  // "1.5".
  while (static_cast<int>(fraction.size()) > picture.DecimalZeros && fraction.back() == '0') {
    fraction.pop_back();
  }
  // A lone "0" is erased entirely, so 0.5 gives ".5" in "#.##"; in "0.##" the padding below puts
  // the zero back.
  integer.erase(0, integer.find_first_not_of('0'));
  if (static_cast<int>(integer.size()) < picture.IntegerZeros) {
    integer.insert(0, picture.IntegerZeros - integer.size(), '0');
  }
  // Grouping follows the padding, so filled-in zeros are grouped too: 12 in "0,000" gives "0,012".
  if (picture.Thousands) integer = Grouped(integer);
  return fraction.empty() ? integer : integer + '.' + fraction;
}

std::string Scientific(const TNumberPicture& picture, double magnitude) {
  // Zero has no logarithm and takes exponent 0.
  int exponent = magnitude == 0 ? 0 : static_cast<int>(std::floor(std::log10(magnitude)));
  const int decimals = picture.DecimalZeros + picture.DecimalHashes;
  double mantissa = magnitude / std::pow(10.0, exponent);
  // With two decimals 9.996 would round to "10.00"; it becomes 0.9996 with the exponent one
  // higher, which prints as 1.00.
  if (std::round(mantissa * std::pow(10.0, decimals)) >= 10 * std::pow(10.0, decimals)) {
    mantissa /= 10;  // rounding carried into a new digit
    ++exponent;
  }
  std::string exponent_text = std::to_string(std::abs(exponent));
  if (static_cast<int>(exponent_text.size()) < picture.ExponentDigits) {
    exponent_text.insert(0, picture.ExponentDigits - exponent_text.size(), '0');
  }
  const char* sign = exponent < 0 ? "-" : picture.ExponentPlus ? "+" : "";
  return Digits(picture, mantissa) + picture.ExponentLetter + sign + exponent_text;
}

}  // namespace

std::string FormatFloat(const std::string& picture_text, double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  const std::vector<std::string> sections = Sections(picture_text);
  const double magnitude = std::fabs(value);
  size_t section = 0;
  // A missing or empty section falls back to the first.
  if (value < 0 && sections.size() > 1 && !sections[1].empty()) section = 1;
  if (value == 0 && sections.size() > 2 && !sections[2].empty()) section = 2;
  const TNumberPicture picture = ReadPicture(sections[section]);
  std::string number = picture.Exponent ? Scientific(picture, magnitude) : Digits(picture, magnitude);
  const bool shows_nonzero = number.find_first_of("123456789") != std::string::npos;
  // The minus stands between prefix and digits: -5 in "$0" gives "$-5". -0.001 in "0.00" shows no
  // digit but zeros and stays "0.00".
  if (value < 0 && section == 0 && shows_nonzero) number.insert(0, 1, '-');
  return picture.Prefix + number + picture.Suffix;
}

}  // namespace tav
