/*
 * Expands a run-time pattern with typed arguments in one pass from left to right. Run copies
 * literal characters and hands a placeholder to Placeholder, which reads index, width and
 * precision, has Field fetch and convert the argument, and pads the result. The reading position,
 * the next argument and the collected text are members, so a formatter serves a single Run. A
 * mismatch ends in an exception, so no half-built text reaches the caller.
 */
#include "runtime/text/format_arguments.h"

#include <algorithm>
#include <cstdio>

#include "runtime/exception.h"

namespace tav {

namespace {

// Caps index, width and precision alike, as Number reads all three, and sizes the buffer in Real.
constexpr int kLongestField = 4096;

class TFormatter {
 public:
  TFormatter(const std::string& pattern, const std::vector<TFormatArgument>& arguments)
      : pattern_(pattern), arguments_(arguments) {}

  std::string Run() {
    while (position_ < pattern_.size()) {
      const char c = pattern_[position_++];
      if (c != '%') {
        text_ += c;
      } else if (Peek() == '%') {
        ++position_;
        text_ += '%';
      } else {
        Placeholder();
      }
    }
    return text_;
  }

 private:
  // The '\0' past the end matches nothing the callers look for, so a pattern that breaks off needs
  // no bounds checks of its own.
  char Peek() const { return position_ < pattern_.size() ? pattern_[position_] : '\0'; }

  // Digits at the position, or -1 when there are none.
  int Number() {
    int value = -1;
    while (Peek() >= '0' && Peek() <= '9') {
      value = (value < 0 ? 0 : value * 10) + (pattern_[position_++] - '0');
      // Checked after each digit, so the next step multiplies 4096 at most and the int cannot
      // overflow.
      if (value > kLongestField) Fail();
    }
    return value;
  }

  void Placeholder() {
    // The first number may be index or width, which the ":" alone decides: in "%1:5d" the 1 moves
    // to next_argument_ and 5 is read as width below; in "%5d" the 5 stays the width.
    int width = Number();
    if (Peek() == ':') {  // it was the index
      ++position_;
      if (width < 0) Fail();
      next_argument_ = static_cast<size_t>(width);
      width = -1;
    }
    const bool left = Peek() == '-';
    if (left) ++position_;
    if (width < 0) width = Number();
    int precision = -1;
    if (Peek() == '.') {
      ++position_;
      precision = Number();
      if (precision < 0) Fail();
    }
    // At the end of the pattern '\0' becomes a blank, which is no type, so Field raises the error.
    const char type = static_cast<char>(Peek() | 0x20);  // the letter in lower case
    ++position_;
    std::string field = Field(type, precision);
    if (width > static_cast<int>(field.size())) {
      const std::string padding(static_cast<size_t>(width) - field.size(), ' ');
      field = left ? field + padding : padding + field;
    }
    text_ += field;
  }

  std::string Field(char type, int precision) {
    switch (type) {
      case 'd':
      case 'u':
      case 'x':
        return Integer(type, Argument<int64_t>(), precision);
      case 's': {
        const std::string& text = Argument<std::string>();
        return precision >= 0 ? text.substr(0, static_cast<size_t>(precision)) : text;
      }
      case 'f':
        return Real("%.*f", Argument<double>(), precision < 0 ? 2 : precision);
      case 'e':
        // Precision counts significant digits here but decimals in printf, hence one less:
        // precision 3 writes 1234.5 as 1.23E+03.
        return Real("%.*E", Argument<double>(), (precision < 1 ? 15 : precision) - 1);
      case 'g':
        return Real("%.*G", Argument<double>(), precision < 1 ? 15 : precision);
      default:
        Fail();
    }
  }

  template <typename T>
  const T& Argument() {
    if (next_argument_ >= arguments_.size()) Fail();
    // get_if gives null for another kind; an integer is not converted for "%f".
    const T* value = std::get_if<T>(&arguments_[next_argument_++]);
    if (!value) Fail();
    return *value;
  }

  static std::string Integer(char type, int64_t value, int precision) {
    const bool negative = type == 'd' && value < 0;
    uint64_t magnitude = static_cast<uint64_t>(value);
    // Negating as unsigned also holds for the lowest int64_t, whose magnitude has no signed
    // counterpart.
    if (negative) magnitude = 0 - magnitude;
    const unsigned base = type == 'x' ? 16 : 10;
    std::string digits;
    do {
      digits.insert(digits.begin(), "0123456789ABCDEF"[magnitude % base]);
      magnitude /= base;
    } while (magnitude != 0);
    // Zeros go in before the sign: -5 with precision 3 becomes "-005".
    if (precision > static_cast<int>(digits.size())) {
      digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
    }
    return negative ? "-" + digits : digits;
  }

  static std::string Real(const char* format, double value, int precision) {
    char buffer[kLongestField + 400];  // the widest: 309 integer digits and the decimals
    const int size = std::snprintf(buffer, sizeof buffer, format, precision, value);
    // snprintf returns the length it wanted, so it is cut to what the buffer holds.
    return std::string(buffer, std::min(size > 0 ? static_cast<size_t>(size) : 0,
                                        sizeof buffer - 1));
  }

  [[noreturn]] void Fail() const {
    throw Exception("Format '" + pattern_ + "' invalid or incompatible with argument");
  }

  // Both are references: pattern and arguments must outlive the formatter.
  const std::string& pattern_;
  const std::vector<TFormatArgument>& arguments_;
  size_t position_ = 0;
  size_t next_argument_ = 0;
  std::string text_;
};

}  // namespace

std::string FormatWithArguments(const std::string& pattern,
                                const std::vector<TFormatArgument>& arguments) {
  return TFormatter(pattern, arguments).Run();
}

}  // namespace tav
