#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "scope/recording/data_array.h"

namespace tav {

class TSLNamedCollection;

// The recording of one channel: the drive's raw samples and how they scale.
class TChanData {
 public:
  static constexpr size_t kMaxUnitText = 31;
  // No recording holds more samples per channel.
  static constexpr int32_t kMaxValues = 65535;

  TChanData();  // one value, 0

  int32_t GetNumberOfValues() const { return values_.ColCount(); }
  // Below 1 raises "TChanData.SetNumberOfValues: NumOfValues must be positiv."; kept values
  // stay, new ones are 0.
  void SetNumberOfValues(int32_t count);
  // An index at or above the number of values raises "TChanData.SetData + index out of bound.",
  // a negative one the array's error.
  void SetData(int32_t index, int32_t raw);
  int32_t GetRaw(int32_t index) const { return values_.Get(index, 0); }
  // The scaled value, rounded to single precision: SINT16 and SINT8 signed, UINT16, UINT32 and
  // UINT8 unsigned, the other integers signed 32-bit, each × Scale + Offset; FLOATIEEE754 the
  // raw bits as a single × Scale + Offset; BOOL16 1 when the raw value has a bit of BitMask,
  // BOOL 1 when it is not 0. A bad index or an unknown type gives 0 and a message box, once
  // until the next recording.
  double GetData(int32_t index) const;
  // The largest and smallest value in double precision; 1 and 0 for the bit types. An unknown
  // type shows a message box and changes neither.
  void GetMaxMin(double& max, double& min) const;
  // With at least one value, "DataArray": every GetData as a real.
  void SaveToDictionary(TSLNamedCollection* dictionary) const;
  // A "DataArray" of at least one number becomes the values, each turned back into the raw value
  // that GetData shows as it: the bits of a single for FLOATIEEE754, BitMask or 0 for BOOL16, 1
  // or 0 for BOOL, else round((value - Offset) / Scale) within the type's range. More than
  // kMaxValues numbers, or one that gives no number, raise.
  void LoadFromDictionary(const TSLNamedCollection& dictionary);

  void SetUnit(const std::string& unit) { Unit = unit.substr(0, kMaxUnitText); }

  bool On = false;  // the channel was recorded
  uint32_t BufferAddress = 0;
  std::string Caption;
  double Scale = 1.0;
  double Offset = 0.0;
  int32_t VarType;
  std::string Unit;
  uint32_t BitMask = 0;
  double XIncrement = 1.0;  // seconds between samples
  double XStart = 0.0;      // the time of value 0

 private:
  // The scaled value of a raw value in double precision; none for an unknown type.
  std::optional<double> Scaled(int32_t raw) const;
  std::pair<double, double> RawRange() const;
  int32_t RawOf(double value) const;

  TDataArray values_;
  mutable bool error_shown_ = false;
};

}  // namespace tav
