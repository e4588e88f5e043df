/*
 * Turns typed text into a raw integer: the entry is stripped of leading blanks or prefixed as its
 * form needs, converted, and passed through CheckRange before it is returned. The methods are
 * static and share no state, so a caller sees either a value that passed these steps or an
 * exception. Units matter only in the scaled form, where the typed unit is compared before the
 * number is converted.
 */
#include "drive/control_panel/motion_value_reader.h"

#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "drive/control_panel/control_panel_manager.h"
#include "runtime/exception.h"

namespace tav {

int64_t TMotionValueReader::ReadDec(const std::string& text, int32_t par_type) {
  const int64_t value = TControlPanelManager::TextToInt64(text);
  CheckRange(par_type, value);
  return value;
}

int64_t TMotionValueReader::ReadHex(const std::string& text, int32_t par_type) {
  std::string digits = WithoutLeadingBlanks(text);
  if (digits.empty()) throw Exception("Invalid in Hex Value!");
  // One trailing h is dropped, so "1Fh" and "1F" both reach the conversion as "$1F".
  if (digits.back() == 'h' || digits.back() == 'H') digits.pop_back();
  const int64_t value = TControlPanelManager::TextToTypedValue(par_type, "$" + digits);
  CheckRange(par_type, value);
  return value;
}

int64_t TMotionValueReader::ReadScaled(const std::string& text, int32_t par_type,
                                       const TDeviceUnit* unit, int64_t scale_value) {
  const std::string entry = WithoutLeadingBlanks(text);
  // The number ends at the first character outside this set: "12.5 mm" splits into "12.5" and
  // "mm". Without such a character npos makes substr take the whole entry.
  const size_t number_end = entry.find_first_not_of("-.0123456789");
  const std::string number = entry.substr(0, number_end);
  const std::string unit_text =
      number_end == std::string::npos ? std::string() : WithoutLeadingBlanks(entry.substr(number_end));
  const TDeviceUnit plain;
  const TDeviceUnit& used = unit ? *unit : plain;
  const TUnitSystem system = CurrentUnitSystem();
  const std::string caption = used.GetCaption(system);
  if (!unit_text.empty() && unit_text != caption) {
    throw Exception("Wrong Unit! Unit '" + caption + "' expected, but '" + unit_text + "' found!");
  }
  // A scale parameter of 0 has no value to enter in its unit.
  if (scale_value == 0) throw Exception("Scaled value not available: the scale is 0!");
  // The quotient is cut to an integer: raw 250 with a scale of 100 gives 2.
  const int64_t value = used.TextToRaw(number, system) / scale_value;
  CheckRange(par_type, value);
  return value;
}

std::string TMotionValueReader::WithoutLeadingBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  return first == std::string::npos ? std::string() : text.substr(first);
}

void TMotionValueReader::CheckRange(int32_t par_type, int64_t value) {
  struct TRange {
    int64_t Low;
    int64_t High;
    const char* Text;
  };
  static const TRange kRanges[] = {
      {-2147483648LL, 2147483647LL, "Value out of Range (32 bit signed integer range)!"},
      {0, 4294967295LL, "Value out of Range (32 bit unsigned integer range)!"},
      {-32768, 32767, "Value out of Range (16 bit signed integer range)!"},
      {0, 65535, "Value out of Range (16 bit unsigned integer range)!"}};
  // The type's number indexes the table, so the rows must keep the order of TMotionParType. A type
  // outside 0..3 passes unchecked.
  if (par_type < 0 || par_type > 3) return;
  const TRange& range = kRanges[par_type];
  if (value < range.Low || value > range.High) throw Exception(range.Text);
}

}  // namespace tav
