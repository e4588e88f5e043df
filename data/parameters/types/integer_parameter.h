#pragma once

#include <cstdint>
#include <string>

#include "data/parameters/types/generic_int_parameter.h"
#include "runtime/exception.h"

namespace tav {

// A value below the minimum or above the maximum of a parameter.
class EParameterMinValueError : public Exception {
 public:
  using Exception::Exception;
};
class EParameterMaxValueError : public Exception {
 public:
  using Exception::Exception;
};

// The drive's integer parameters, one class per width and signedness of TValue: the default and
// the limits from the record ("DefValue", "MinValue", "MaxValue", required, kept in the value's
// width, so 65535 is -1 for a signed 16-bit value), a pending value that edits, reads and
// defaults set, and the current value that ApplyValue makes of it. The drive reads and writes
// the value as its width in bytes, little-endian, with the commands 0x88 and 0x89.
template <class TValue>
class TIntegerParameter : public TGenericIntParameter {
 public:
  TIntegerParameter(TParameterService& service, const TSLNamedCollection& definition);

  // "UInt8", "SInt8", "UInt16", "SInt16", "UInt32" or "SInt32".
  static std::string TypeWord();

  // The current value; raises "Parameter not valid" while it is not valid.
  int64_t GetRawValue() const override;
  double GetScaledValue(TUnitSystem system) const override;
  // A value below MinValue raises EParameterMinValueError "Value is too small. The minimum is "
  // and the minimum with its unit, one above MaxValue EParameterMaxValueError "Value is too big.
  // The maximum is " and the maximum; the pending value stays.
  void SetRawValue(TUnitSystem system, int64_t value) override;
  // "SCALED" a real in the unit, "DEC" and "HEX" an integer text (hexadecimal after "$", "x" or
  // "0x"; cut to the width for the signed values of 1 and 2 bytes), "BIN" binary digits (every
  // character but "1" counts as 0), any other mode 0. A number outside the type raises "Value out
  // of range of <type> type!", one outside the limits as SetRawValue.
  void SetValueText(const std::string& text, TUnitSystem system, const std::string& mode) override;
  TParameterValueText GetDefaultText(TUnitSystem system, const std::string& mode) const override;
  TParameterValueText GetMinText(TUnitSystem system, const std::string& mode) const override;
  TParameterValueText GetMaxText(TUnitSystem system, const std::string& mode) const override;
  // Each raises "Parameter not valid" while the value is not valid.
  double GetScaledDefault(TUnitSystem system) const override;
  double GetScaledMin(TUnitSystem system) const override;
  double GetScaledMax(TUnitSystem system) const override;
  int64_t GetRawMin() const override;
  int64_t GetRawMax() const override;
  int64_t GetRawDefault() const override { return def_; }
  // SetRawValue of the default, then ApplyValue; a default outside the limits raises.
  void SetDefault(TUnitSystem system) override;
  void ApplyValue() override;
  bool IsNumeric() const override { return true; }
  int32_t GetTag() const override { return 0; }

  bool ReadFromDevice(TDone done) override;
  // An answer without error gives the pending value, applied; an answer shorter than the value
  // leaves it as it was and is logged.
  void ReadDone(TVeskActor& actor) override;
  bool WriteToDevice(TDone done) override;
  void WriteDone(TVeskActor& actor, int32_t kind) override;

  TValue PendingValue() const { return pending_; }

 private:
  // The limit with the unit's caption, as the limit errors show it.
  std::string LimitText(TValue limit, TUnitSystem system) const;
  // An integer text read as the type reads it.
  static int64_t ReadIntegerText(const std::string& text);
  [[noreturn]] static void RaiseOutOfRange();

  TValue def_;
  TValue min_;
  TValue max_;
  TValue pending_ = 0;
  TValue current_ = 0;
};

extern template class TIntegerParameter<uint8_t>;
extern template class TIntegerParameter<int8_t>;
extern template class TIntegerParameter<uint16_t>;
extern template class TIntegerParameter<int16_t>;
extern template class TIntegerParameter<uint32_t>;
extern template class TIntegerParameter<int32_t>;

// The members, named as messages and the registry show them.
class TUInt8Parameter final : public TIntegerParameter<uint8_t> {
  using TIntegerParameter::TIntegerParameter;
};
class TSInt8Parameter final : public TIntegerParameter<int8_t> {
  using TIntegerParameter::TIntegerParameter;
};
class TUInt16Parameter final : public TIntegerParameter<uint16_t> {
  using TIntegerParameter::TIntegerParameter;
};
class TSInt16Parameter final : public TIntegerParameter<int16_t> {
  using TIntegerParameter::TIntegerParameter;
};
class TUInt32Parameter final : public TIntegerParameter<uint32_t> {
  using TIntegerParameter::TIntegerParameter;
};
class TSInt32Parameter final : public TIntegerParameter<int32_t> {
  using TIntegerParameter::TIntegerParameter;
};

}  // namespace tav
