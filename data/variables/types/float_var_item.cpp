/*
 * Converts 32-bit floating-point variables between four data bytes, a 32-bit word and text. The
 * base class picks the conversion by display mode and handles the bit-pattern displays itself;
 * each derived class supplies the number format through ScaledText and ScaledWord and decides in
 * RawWord which typed patterns it accepts. Text therefore becomes a word first and is stored as
 * bytes in one place at the end of TextToData.
 */
#include "data/variables/types/float_var_item.h"

#include <bit>
#include <cmath>
#include <typeinfo>

#include "comm/server/protocol_values.h"
#include "data/variables/types/var_text.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"

namespace tav {

namespace {
constexpr int32_t kFloatBytes = 4;
// Eight digits and the closing "h".
constexpr size_t kMaxFloatHexText = 9;
constexpr size_t kMaxFloatBinText = 32;
constexpr uint32_t kSignBit = 0x80000000u;
// Tells 1.0 from 0: 1.0 has exponent 0 and fraction 0, so without this bit its word would be 0 as
// well. With it 1.0 is 00008000h.
constexpr uint32_t kValidBit = 0x8000u;
constexpr uint32_t kFractionBits = 0x7FFFu;
constexpr double kFractionScale = 32768.0;
constexpr int kMinExponent = -128;
constexpr int kMaxExponent = 127;

uint32_t WordOf(const std::string& data) {
  return static_cast<uint32_t>(BytesToInt64LE(data, kFloatBytes));
}
}  // namespace

TFloatVarItem::TFloatVarItem(TVariableService& service, TVarKind kind, TDirItem& section,
                             const std::string& title)
    : TIntVarItem(service, kind, section) {
  properties_.Title = title;
  SetDataSize(kFloatBytes);
}

int64_t TFloatVarItem::DataToInt(const std::string& data) const { return WordOf(data); }

std::string TFloatVarItem::DataToText(const std::string& data) const {
  const uint32_t word = WordOf(data);
  const std::string& mode = DisplayMode();
  if (mode == "SCALED") return ScaledText(word);
  if (mode == "HEX") return Format("%8.8Xh", word);
  // Signed here but unsigned in GetRawText: the word FFFFFFFFh shows as "-1" here and as
  // "4294967295" there.
  if (mode == "DEC") return std::to_string(static_cast<int32_t>(word));
  if (mode == "BIN") return Int64ToBinStr(kFloatBytes, word);
  return "";
}

std::string TFloatVarItem::TextToData(const std::string& text) const {
  const std::string& mode = DisplayMode();
  uint32_t word = 0;
  if (mode == "SCALED") {
    word = ScaledWord(text);
  } else if (mode == "HEX") {
    // Counts every character before parsing, blanks and "$" included, so "$12345678h" with its ten
    // characters is refused although the value would fit.
    if (text.size() > kMaxFloatHexText) RaiseDataLength();
    word = RawWord(static_cast<int64_t>(ReadVarHexText(text)));
  } else if (mode == "DEC") {
    word = RawWord(StrToInt64(text));
  } else if (mode == "BIN") {
    if (text.size() > kMaxFloatBinText) RaiseDataLength();
    word = RawWord(BinStrToInt64(text));
  } else {
    RaiseUnknownMode();
  }
  return Int64ToBytesLE(kFloatBytes, word);
}

std::string TFloatVarItem::GetRawText(const std::string& mode) const {
  if (!IsValid()) return "---";
  const uint32_t word = WordOf(GetData());
  if (mode == "HEX") return Format("%8.8Xh", word);
  if (mode == "DEC") return std::to_string(word);
  return "";
}

double TTavFloat32VarItem::GetScaledValue() const {
  return IsValid() ? WordToValue(WordOf(GetData())) : 0.0;
}

// Example: 8001C000h has the sign set, exponent 01h and fraction 4000h = 16384, which gives -(2^1
// × 1.5) = -3.
double TTavFloat32VarItem::WordToValue(uint32_t word) {
  if ((word & kValidBit) == 0) return 0.0;
  // The cast to a signed byte makes exponents from 80h up negative: 00FF8000h has exponent -1 and
  // is 0.5.
  const int exponent = static_cast<int8_t>((word >> 16) & 0xFF);
  const double magnitude =
      std::ldexp(1.0 + static_cast<double>(word & kFractionBits) / kFractionScale, exponent);
  return (word & kSignBit) ? -magnitude : magnitude;
}

uint32_t TTavFloat32VarItem::ValueToWord(double value) {
  // Zero has no form 2^e × (1 + f / 32768), so it gets the word without the valid bit.
  if (value == 0.0) return 0;
  // Must come before frexp, which gives no defined exponent for infinity or NaN.
  if (!std::isfinite(value)) throw Exception("Value out of TavFloat range!");
  int exponent = 0;
  const double mantissa = std::frexp(std::fabs(value), &exponent);  // 0.5 <= mantissa < 1
  --exponent;                                                     // 1 <= 2 × mantissa < 2
  if (exponent < kMinExponent || exponent > kMaxExponent) {
    throw Exception("Value out of TavFloat range!");
  }
  // For 3.0 frexp gives 0.75 and 2, so the exponent is 1 and the fraction (1.5 - 1) × 32768 =
  // 16384. Rounding down keeps the result at most 32767; rounding up could reach 32768 and run
  // into the valid bit.
  const auto fraction = static_cast<uint32_t>(std::floor((2.0 * mantissa - 1.0) * kFractionScale));
  // The exponent is masked to its byte, otherwise the upper ones of a negative exponent would
  // spill into the bits above, the sign included.
  return (value < 0 ? kSignBit : 0) | (static_cast<uint32_t>(exponent) & 0xFF) << 16 | kValidBit |
         fraction;
}

std::string TTavFloat32VarItem::ScaledText(uint32_t word) const {
  return (word & kValidBit) ? FloatToStr(WordToValue(word)) : "0.0";
}

uint32_t TTavFloat32VarItem::ScaledWord(const std::string& text) const {
  return ValueToWord(StrToFloat(text));
}

uint32_t TTavFloat32VarItem::RawWord(int64_t value) const {
  // Words with the sign bit are refused, so a negative number is entered through "SCALED", where
  // ScaledWord builds the word without passing here.
  if (value < 0 || value >= kSignBit) {
    throw Exception(ClassNameOf(typeid(*this)) + ".DefaultDispStrToInt: value too " +
                    (value < 0 || value <= 0xFFFFFFFF ? "small" : "big"));
  }
  return static_cast<uint32_t>(value);
}

double TFloat32VarItem::GetScaledValue() const {
  return IsValid() ? std::bit_cast<float>(WordOf(GetData())) : 0.0;
}

std::string TFloat32VarItem::ScaledText(uint32_t word) const {
  // The single is widened before scaling, so the product and sum are formed in double precision.
  const std::string text =
      FloatToStr(static_cast<double>(std::bit_cast<float>(word)) * GetScale() + GetOffset());
  const std::string unit = GetUnitText();
  return unit.empty() ? text : text + " " + unit;
}

uint32_t TFloat32VarItem::ScaledWord(const std::string& text) const {
  const double scale = GetScale();
  if (scale == 0.0) throw Exception("Scale must not be 0!");
  // The inverse of ScaledText: with Scale 2 and Offset 1 the text "7" stores 3, which shows as 3 ×
  // 2 + 1 = 7.
  const double value = (StrToFloat(text) - GetOffset()) / scale;
  // Tested while still a double, because converting a value beyond the single range to float is
  // undefined.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    throw Exception("Value out of IEEE 754 single range!");
  }
  return std::bit_cast<uint32_t>(static_cast<float>(value));
}

// The conversion wraps modulo 2^32, so "-1" in "DEC" stores FFFFFFFFh, the word that DataToText
// shows as "-1".
uint32_t TFloat32VarItem::RawWord(int64_t value) const { return static_cast<uint32_t>(value); }

}  // namespace tav
