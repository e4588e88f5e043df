/*
 * Holds an integer of a fixed type with its default and limits, and carries it from text to drive
 * and back. A text is parsed by its display mode, checked against the type's range and then
 * against the limits, and lands in pending_. WriteToDevice sends that number, and ApplyValue
 * passes it on with current_ once the write is taken. Defaults and read answers end in ApplyValue
 * too.
 */
#include "data/parameters/types/integer_parameter.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "comm/server/protocol_values.h"
#include "data/units/device_unit.h"
#include "runtime/text/number_text.h"
#include "script/composites/sl_named_collection.h"

namespace tav {

namespace {
constexpr int32_t kMaxBinaryDigits = 64;

// A "1" more than 64 digits from the end would fall out of a 64-bit number.
bool BinaryTextFits(const std::string& text) {
  // For a text of 65 characters just the first one matters: a "0" there fits, a "1" does not.
  if (text.size() <= kMaxBinaryDigits) return true;
  const auto high_end = text.end() - kMaxBinaryDigits;
  return std::find(text.begin(), high_end, '1') == high_end;
}
}  // namespace

template <class TValue>
TIntegerParameter<TValue>::TIntegerParameter(TParameterService& service,
                                             const TSLNamedCollection& definition)
    : TGenericIntParameter(service, definition, sizeof(TValue)),
      def_(static_cast<TValue>(definition.GetInteger("DefValue"))),
      min_(static_cast<TValue>(definition.GetInteger("MinValue"))),
      max_(static_cast<TValue>(definition.GetInteger("MaxValue"))) {
  SetTypeName(TypeWord());
  AddTextProperty("Name", 1);
  AddTextProperty("UPID", 2);
}

template <class TValue>
std::string TIntegerParameter<TValue>::TypeWord() {
  // For int16_t this gives "SInt" and 8 * 2, so "SInt16"; the type name and the range error use
  // the same word.
  return (std::is_signed_v<TValue> ? "SInt" : "UInt") + std::to_string(8 * sizeof(TValue));
}

template <class TValue>
int64_t TIntegerParameter<TValue>::GetRawValue() const {
  RequireValid();
  return current_;
}

template <class TValue>
double TIntegerParameter<TValue>::GetScaledValue(TUnitSystem system) const {
  return Unit().RawToScaled(system, GetRawValue());
}

template <class TValue>
void TIntegerParameter<TValue>::SetRawValue(TUnitSystem system, int64_t value) {
  // The comparisons run in 64 bits, before the cast, so a number too large for TValue cannot wrap
  // into the allowed range. A refused value leaves pending_ unchanged; the unit system matters
  // only for the message.
  if (value < min_) {
    throw EParameterMinValueError("Value is too small. The minimum is " + LimitText(min_, system));
  }
  if (value > max_) {
    throw EParameterMaxValueError("Value is too big. The maximum is " + LimitText(max_, system));
  }
  pending_ = static_cast<TValue>(value);
}

template <class TValue>
void TIntegerParameter<TValue>::SetValueText(const std::string& text, TUnitSystem system,
                                             const std::string& mode) {
  int64_t raw = 0;
  if (mode == "SCALED") {
    raw = Unit().TextToRaw(text, system);
  } else if (mode == "DEC" || mode == "HEX") {
    raw = ReadIntegerText(text);
  } else if (mode == "BIN") {
    // This must be asked before the conversion, as digits lost there could not be noticed
    // afterwards.
    if (!BinaryTextFits(text)) RaiseOutOfRange();
    raw = BinStrToInt64(text);
  }
  // The type's range comes first, the record's limits after it in SetRawValue. With uint8_t and a
  // maximum of 100, a scaled text that yields 300 raises the range error and one that yields 200
  // raises "Value is too big".
  if (raw < std::numeric_limits<TValue>::min() || raw > std::numeric_limits<TValue>::max()) {
    RaiseOutOfRange();
  }
  SetRawValue(system, raw);
}

template <class TValue>
TParameterValueText TIntegerParameter<TValue>::GetDefaultText(TUnitSystem system,
                                                              const std::string& mode) const {
  return NumberText(def_, system, mode);
}

template <class TValue>
TParameterValueText TIntegerParameter<TValue>::GetMinText(TUnitSystem system,
                                                          const std::string& mode) const {
  return NumberText(min_, system, mode);
}

template <class TValue>
TParameterValueText TIntegerParameter<TValue>::GetMaxText(TUnitSystem system,
                                                          const std::string& mode) const {
  return NumberText(max_, system, mode);
}

template <class TValue>
double TIntegerParameter<TValue>::GetScaledDefault(TUnitSystem system) const {
  // The numeric default and limits need a valid parameter, unlike their texts, which are formatted
  // without that check.
  RequireValid();
  return Unit().RawToScaled(system, def_);
}

template <class TValue>
double TIntegerParameter<TValue>::GetScaledMin(TUnitSystem system) const {
  RequireValid();
  return Unit().RawToScaled(system, min_);
}

template <class TValue>
double TIntegerParameter<TValue>::GetScaledMax(TUnitSystem system) const {
  RequireValid();
  return Unit().RawToScaled(system, max_);
}

template <class TValue>
int64_t TIntegerParameter<TValue>::GetRawMin() const {
  RequireValid();
  return min_;
}

template <class TValue>
int64_t TIntegerParameter<TValue>::GetRawMax() const {
  RequireValid();
  return max_;
}

template <class TValue>
void TIntegerParameter<TValue>::SetDefault(TUnitSystem system) {
  // The default passes the limit check like an entered value; if it lies outside, the exception
  // keeps ApplyValue from running.
  SetRawValue(system, def_);
  ApplyValue();
}

template <class TValue>
void TIntegerParameter<TValue>::ApplyValue() {
  ApplyPending(pending_, current_);
}

template <class TValue>
bool TIntegerParameter<TValue>::ReadFromDevice(TDone done) {
  return SendValueRead(std::move(done));
}

template <class TValue>
void TIntegerParameter<TValue>::ReadDone(TVeskActor& actor) {
  const std::optional<int64_t> value = AnswerValue(actor, sizeof(TValue));
  if (!value) return;
  // The drive's number bypasses SetRawValue, so one outside the record's limits is still accepted.
  // The cast restores the sign: for int16_t, 65535 becomes -1.
  pending_ = static_cast<TValue>(*value);
  ApplyValue();
}

template <class TValue>
bool TIntegerParameter<TValue>::WriteToDevice(TDone done) {
  // The pending number goes out; current_ is left alone until WriteDone.
  return SendValueWrite(sizeof(TValue), pending_, std::move(done));
}

template <class TValue>
void TIntegerParameter<TValue>::WriteDone(TVeskActor& actor, int32_t kind) {
  // If the write is not taken, pending_ still holds the number that was tried.
  if (WriteTaken(actor, kind)) ApplyValue();
}

template <class TValue>
std::string TIntegerParameter<TValue>::LimitText(TValue limit, TUnitSystem system) const {
  return Unit().RawToText(system, limit) + " " + Unit().GetCaption(system);
}

// The result is still to be checked by SetValueText. For a signed type the cast comes before that
// check, so for int8_t the text "255" reads as -1, while for uint8_t it stays 255.
template <class TValue>
int64_t TIntegerParameter<TValue>::ReadIntegerText(const std::string& text) {
  // The upper half of this type, up to 4294967295, lies beyond a signed 32-bit number, so it takes
  // the 64-bit conversion.
  if constexpr (std::is_same_v<TValue, uint32_t>) {
    return StrToInt64AnyPrefix(text);
  } else if constexpr (std::is_signed_v<TValue>) {
    // The signed values of one and two bytes take the text's pattern of their width.
    return static_cast<TValue>(StrToInt(text));
  } else {
    return StrToInt(text);
  }
}

template <class TValue>
void TIntegerParameter<TValue>::RaiseOutOfRange() {
  throw Exception("Value out of range of " + TypeWord() + " type!");
}

// The methods are defined in this file, so a further value type needs its own line here.
template class TIntegerParameter<uint8_t>;
template class TIntegerParameter<int8_t>;
template class TIntegerParameter<uint16_t>;
template class TIntegerParameter<int16_t>;
template class TIntegerParameter<uint32_t>;
template class TIntegerParameter<int32_t>;

}  // namespace tav
