/*
 * Shows integer variables as text, reads them back and gives their scaled values, leaving the byte
 * layout and limits to derived classes through DataToInt, GetMinRaw and GetMaxRaw. Text is parsed
 * by display mode into a 64-bit integer, which passes RangeCheckedData before it becomes bytes.
 * Scaling has two sources: a user-defined variable uses its own Scale, Offset and unit text, a
 * device variable the device unit in the current unit system. The property accessors at the top
 * lead back into the indexed getters and setters.
 */
#include "data/variables/types/int_var_item.h"

#include <cmath>

#include "comm/server/protocol_values.h"
#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "data/variables/types/var_text.h"
#include "data/variables/variable_service.h"
#include "device/properties/double_property.h"
#include "device/properties/string_property.h"
#include "device/services/update_bracket.h"
#include "runtime/exception.h"
#include "runtime/text/float_failures.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"
#include "runtime/text/real_to_int.h"

namespace tav {

namespace {
// The constructor registers the properties under these indexes and the getters and setters below
// switch on them, so both sides must use the same constant.
constexpr int32_t kScaleIndex = 4;
constexpr int32_t kOffsetIndex = 5;
constexpr int32_t kUnitIndex = 6;
constexpr int32_t kDisplayModeIndex = 13;

// The accessors are plain functions that get the general property object. The cast to a reference
// throws on any other type, which holds here because the constructor below registers them for its
// own object.
std::string ReadPropertyText(TPropertyObject& item, int32_t index) {
  return dynamic_cast<TIntVarItem&>(item).GetPropertyText(index);
}

void WritePropertyText(TPropertyObject& item, int32_t index, const std::string& text) {
  dynamic_cast<TIntVarItem&>(item).SetPropertyText(index, text);
}

double ReadPropertyReal(TPropertyObject& item, int32_t index) {
  return dynamic_cast<TIntVarItem&>(item).GetPropertyReal(index);
}

void WritePropertyReal(TPropertyObject& item, int32_t index, const double& value) {
  dynamic_cast<TIntVarItem&>(item).SetPropertyReal(index, value);
}
}  // namespace

TIntVarItem::TIntVarItem(TVariableService& service, TVarKind kind, TDirItem& section)
    : TVarItem(service, kind, section) {
  // A device variable gets none of the four properties, since its scaling comes from the device
  // unit.
  if (!IsUserDefined()) return;
  properties_.AddProperty<TDoubleProperty>("Offset").SetAccessors(kOffsetIndex, WritePropertyReal,
                                                                  ReadPropertyReal);
  properties_.AddProperty<TDoubleProperty>("Scale").SetAccessors(kScaleIndex, WritePropertyReal,
                                                                 ReadPropertyReal);
  properties_.AddProperty<TStringProperty>("UnitStr").SetAccessors(kUnitIndex, WritePropertyText,
                                                                   ReadPropertyText);
  auto& mode = properties_.AddProperty<TStringProperty>("DisplayMode");
  mode.SetAccessors(kDisplayModeIndex, WritePropertyText, ReadPropertyText);
  mode.EditorKind = "COMBO";
  // These names are compared literally in DataToText and TextToData. A name added here without a
  // branch there would show empty text and raise on input.
  mode.ComboItems = "SCALED,DEC,HEX,BIN";
}

// Works on the bytes passed in, not on the variable's own data, which lets RaiseOutOfRange use it
// to write the limits.
std::string TIntVarItem::DataToText(const std::string& data) const {
  const int64_t value = DataToInt(data);
  const std::string& mode = DisplayMode();
  if (mode == "SCALED") return ScaledText(value);
  if (mode == "HEX") return HexText(value);
  if (mode == "DEC") return std::to_string(value);
  if (mode == "BIN") return Int64ToBinStr(GetDataSize(), value);
  return "";
}

std::string TIntVarItem::TextToData(const std::string& text) const {
  const std::string& mode = DisplayMode();
  int64_t value = 0;
  if (mode == "SCALED") {
    value = ReadScaledText(text);
  } else if (mode == "DEC") {
    value = StrToInt64(text);
  } else if (mode == "HEX") {
    const uint64_t hex = ReadVarHexText(text);
    const uint64_t mask = WidthMask(GetDataSize());
    // Has to precede the sign extension, which sets the bits above the width itself.
    if (hex > mask) {
      throw Exception(Format("Value out of %d bit integer range!", 8 * GetDataSize()));
    }
    // The shift binds before the exclusive or, so the bracket is the top bit of the width: for 1
    // byte FFh ^ 7Fh = 80h.
    const bool negative = IsSigned() && (hex & (mask ^ mask >> 1)) != 0;
    // Fills the bits above the width with ones: "FEh" in a signed byte becomes -2, in an unsigned
    // one it stays 254.
    value = static_cast<int64_t>(negative ? hex | ~mask : hex);
  } else if (mode == "BIN") {
    value = BinStrToInt64(text);
  } else {
    RaiseUnknownMode();
  }
  return RangeCheckedData(value);
}

std::string TIntVarItem::GetRawText(const std::string& mode) const {
  if (!IsValid()) return "---";
  const int64_t value = DataToInt(GetData());
  if (mode == "HEX") return HexText(value);
  if (mode == "DEC") return std::to_string(value);
  return "";
}

double TIntVarItem::GetScaledValue() const {
  if (!IsValid()) return 0.0;
  const int64_t value = DataToInt(GetData());
  if (IsUserDefined()) return static_cast<double>(value) * scale_ + offset_;
  const TDeviceUnit* unit = GetDeviceUnit();
  return unit ? unit->RawToScaled(CurrentUnitSystem(), value) : 0.0;
}

double TIntVarItem::GetSIValue() const {
  // User-defined scaling knows no unit system, and GetScaledValue already gives 0 for invalid
  // data, so past this line the variable is a valid device variable.
  if (IsUserDefined() || !IsValid()) return GetScaledValue();
  const TDeviceUnit* unit = GetDeviceUnit();
  return unit ? unit->RawToScaled(usSI, DataToInt(GetData())) : 0.0;
}

std::string TIntVarItem::GetPropertyText(int32_t index) const {
  switch (index) {
    case kUnitIndex:
      return GetUnitText();
    case kDisplayModeIndex:
      return DisplayMode();
    default:
      return TVarItem::GetPropertyText(index);
  }
}

void TIntVarItem::SetPropertyText(int32_t index, const std::string& text) {
  // Held until the method returns or throws, so the change, the base class's setter included,
  // happens inside the bracket.
  TUpdateBracket bracket(Service().Provider());
  switch (index) {
    case kUnitIndex:
      // Longer unit texts are cut without an error.
      unit_str_ = text.substr(0, kMaxUnitText);
      break;
    case kDisplayModeIndex:
      SetDisplayMode(text);
      break;
    default:
      TVarItem::SetPropertyText(index, text);
      break;
  }
}

double TIntVarItem::GetPropertyReal(int32_t index) const {
  switch (index) {
    case kScaleIndex:
      return GetScale();
    case kOffsetIndex:
      return GetOffset();
    default:
      return 0.0;
  }
}

// An index other than the two is ignored. Scale 0 is stored like any value; it raises later, when
// ScaledToRaw has to divide by it.
void TIntVarItem::SetPropertyReal(int32_t index, double value) {
  TUpdateBracket bracket(Service().Provider());
  if (index == kScaleIndex) scale_ = value;
  if (index == kOffsetIndex) offset_ = value;
}

int64_t TIntVarItem::ReadScaledText(const std::string& text) const {
  if (IsUserDefined()) return ScaledToRaw(StrToFloat(text), offset_, scale_);
  const TDeviceUnit* unit = GetDeviceUnit();
  if (!unit) throw Exception("Unit not found!");
  size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  // Takes the longest run of digits, "-" and "." as the number and the rest as the unit: "12.5 mm"
  // splits into "12.5" and "mm". An exponent is not part of the run, so "1e3" leaves "e3" to be
  // checked as a unit.
  size_t end = begin;
  while (end < text.size() &&
         (text[end] == '-' || text[end] == '.' || (text[end] >= '0' && text[end] <= '9'))) {
    ++end;
  }
  const TUnitInfo info = unit->GetUnitInfo(CurrentUnitSystem());
  const std::string unit_part = TrimBlanks(text.substr(end));
  // A number alone is accepted and taken to be in the current unit system. A given unit must equal
  // the caption exactly, letter case included, and is checked before the number is parsed.
  if (!unit_part.empty() && unit_part != info.Caption) {
    throw Exception("Wrong Unit! Unit '" + info.Caption + "' expected, but '" + unit_part +
                    "' found!");
  }
  return ScaledToRaw(StrToFloat(text.substr(begin, end - begin)), info.Offset, info.Scale);
}

void TIntVarItem::RaiseUnknownMode() const {
  throw Exception(Format("Unknown display mode '%s'", DisplayMode()));
}

// The limit goes through bytes and DataToText, so the message shows it in the display mode the
// user typed in: for an unsigned byte "FFh" in "HEX" and "255" in "DEC".
void TIntVarItem::RaiseOutOfRange(bool too_big) const {
  if (too_big) {
    throw Exception("Value is too big! The maximum is " +
                    DataToText(Int64ToBytesLE(GetDataSize(), GetMaxRaw())));
  }
  throw Exception("Value is too small The minimum is " +
                  DataToText(Int64ToBytesLE(GetDataSize(), GetMinRaw())));
}

std::string TIntVarItem::RangeCheckedData(int64_t value) const {
  // Both limits are themselves allowed. RaiseOutOfRange is virtual, so a derived type can change
  // the message and keep this check.
  if (value > GetMaxRaw()) RaiseOutOfRange(true);
  if (value < GetMinRaw()) RaiseOutOfRange(false);
  return Int64ToBytesLE(GetDataSize(), value);
}

int64_t TIntVarItem::ScaledToRaw(double value, double offset, double scale) const {
  if (scale == 0.0) throw Exception("Scale must not be 0!");
  // Undoes raw × Scale + Offset: with Scale 2 and Offset 10 the value 110 gives (110 - 10) / 2 =
  // 50.
  const double steps = static_cast<double>((static_cast<long double>(value) - offset) /
                                           static_cast<long double>(scale));
  // NaN must be caught first, because steps > 0 is false for it and the range error would call it
  // too small.
  if (std::isnan(steps)) RaiseInvalidFloatOperation();
  // Keeps values that do not fit 64 bits, infinity included, away from the conversion below; the
  // sign of the result tells which limit was passed.
  if (!TruncFitsInt64(steps)) RaiseOutOfRange(steps > 0);
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  return RoundToInt64(steps);
}

std::string TIntVarItem::ScaledText(int64_t value) const {
  std::string text;
  if (IsUserDefined()) {
    text = FloatToStr(static_cast<double>(value) * scale_ + offset_);
  } else if (const TDeviceUnit* unit = GetDeviceUnit()) {
    text = unit->RawToText(CurrentUnitSystem(), value);
  } else {
    return "";
  }
  const std::string unit_text = GetUnitText();
  // The blank is added only with a unit, so a text without one has no trailing blank.
  return unit_text.empty() ? text : text + " " + unit_text;
}

std::string TIntVarItem::HexText(int64_t value) const {
  const int32_t size = GetDataSize();
  // The mask cuts a negative value to its width: -2 in one byte is "FEh", without it sixteen
  // digits.
  return Format("%0*llX", 2 * size,
                static_cast<unsigned long long>(static_cast<uint64_t>(value) & WidthMask(size))) +
         "h";
}

}  // namespace tav
