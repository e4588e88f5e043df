/*
 * Gives the integer variables of 1, 2, 4 and 6 bytes their value and limits, with width and sign
 * as template parameters. The shared text handling comes from TIntVarItem; the 48-bit types
 * replace its parsing and range message but still end in its RangeCheckedData. The template bodies
 * stand here, so the instantiations at the end are what other sources link against.
 */
#include "data/variables/types/integer_var_item.h"

#include <typeinfo>

#include "comm/server/protocol_values.h"
#include "data/variables/types/var_text.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/text/number_text.h"

namespace tav {

namespace {
// Twelve digits and the closing "h".
constexpr size_t kMaxIntegerHexText = 13;
constexpr size_t kMaxIntegerBinText = 48;
constexpr int64_t kMax48 = (int64_t{1} << 48) - 1;
constexpr int64_t kSign48 = int64_t{1} << 47;
}  // namespace

template <int32_t kBytes, bool kSigned>
TIntegerVarItem<kBytes, kSigned>::TIntegerVarItem(TVariableService& service, TVarKind kind,
                                                  TDirItem& section, const std::string& title)
    : TIntVarItem(service, kind, section) {
  properties_.Title = title;
  // Must agree with kBytes: DataToInt reads kBytes bytes, while the inherited conversions write
  // and format by the data size.
  SetDataSize(kBytes);
}

template <int32_t kBytes, bool kSigned>
int64_t TIntegerVarItem<kBytes, kSigned>::DataToInt(const std::string& data) const {
  const int64_t value = BytesToInt64LE(data, kBytes);
  // Two's complement by subtracting the number of patterns: a signed byte FEh reads as 254, above
  // 127, and becomes 254 - 256 = -2.
  return kSigned && value > kMaxRaw ? value - (kMaxRaw - kMinRaw + 1) : value;
}

template <bool kSigned>
std::string TInt48VarItem<kSigned>::TextToData(const std::string& text) const {
  // The base depends on the template parameter, so inherited members are found only through
  // "this->".
  const std::string& mode = this->DisplayMode();
  const bool pattern = mode == "HEX" || mode == "BIN";  // a bit pattern, not a number
  int64_t value = 0;
  if (mode == "SCALED") {
    value = this->ReadScaledText(text);
  } else if (mode == "HEX") {
    // Thirteen hexadecimal digits still pass, but they make at most 52 bits, so the cast cannot
    // overflow and the checks below see the true value.
    if (text.size() > kMaxIntegerHexText) RaiseDataLength();
    value = static_cast<int64_t>(ReadVarHexText(text));
  } else if (mode == "DEC") {
    value = StrToInt64(text);
  } else if (mode == "BIN") {
    if (text.size() > kMaxIntegerBinText) RaiseDataLength();
    value = BinStrToInt64(text);
  } else {
    this->RaiseUnknownMode();
  }
  if constexpr (kSigned) {
    // Must precede the subtraction: 1000000000005h less 2^48 would be 5 and pass the range check.
    if (value > kMax48) throw Exception("Value to big for this data type");
    // "FFFFFFFFFFFEh" becomes -2. A "DEC" or "SCALED" value of 2^47 is a number, stays positive
    // and is refused by the range check.
    if (pattern && value >= kSign48) value -= kMax48 + 1;
  }
  return this->RangeCheckedData(value);
}

template <bool kSigned>
void TInt48VarItem<kSigned>::RaiseOutOfRange(bool too_big) const {
  // typeid of the object gives the class actually created, so the message names the final type
  // instead of this template.
  throw Exception(ClassNameOf(typeid(*this)) + ".DefaultDispStrToInt: value too " +
                  (too_big ? "big" : "small"));
}

// Each line pairs with an "extern template" in the header. A new width or sign needs both, or its
// users fail to link.
template class TIntegerVarItem<1, false>;
template class TIntegerVarItem<1, true>;
template class TIntegerVarItem<2, false>;
template class TIntegerVarItem<2, true>;
template class TIntegerVarItem<4, false>;
template class TIntegerVarItem<4, true>;
template class TIntegerVarItem<6, false>;
template class TIntegerVarItem<6, true>;
template class TInt48VarItem<false>;
template class TInt48VarItem<true>;

}  // namespace tav
