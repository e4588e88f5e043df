#pragma once

#include <cstdint>
#include <string>

namespace tav {

class TDeviceUnit;

// Reads the value a user typed for a motion-command parameter in one of the three ways the
// windows show it, and checks it against the parameter's type. Every failure raises the text
// the window shows.
class TMotionValueReader {
 public:
  // A decimal or "$" hexadecimal integer.
  static int64_t ReadDec(const std::string& text, int32_t par_type);
  // Hexadecimal digits, optionally ended by "h"; leading blanks ignored; the signed types
  // sign-extended from their width.
  static int64_t ReadHex(const std::string& text, int32_t par_type);
  // A number, optionally followed by the unit's caption in the current unit system, converted to
  // raw by the unit (a plain number without one) and divided by scale_value (the value of the
  // scale parameter of a scaled unit code, else 1). A scale value of 0 refuses the entry.
  static int64_t ReadScaled(const std::string& text, int32_t par_type, const TDeviceUnit* unit,
                            int64_t scale_value);
  // Raises "Value out of Range (<range>)!" outside the type's range.
  static void CheckRange(int32_t par_type, int64_t value);
  // The text without its leading blanks and tabs, as the list's names and the entries are read.
  static std::string WithoutLeadingBlanks(const std::string& text);
};

}  // namespace tav
