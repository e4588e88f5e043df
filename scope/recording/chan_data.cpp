/*
 * Keeps a channel's samples as raw 32-bit values in a one-row array and converts them when they
 * are read. Scaled is the decoding that GetData and GetMaxMin share; SaveToDictionary stores what
 * GetData returns, and LoadFromDictionary turns such numbers back through RawOf. Both directions
 * use the current VarType, Scale, Offset and BitMask, so these must be set before loading, and
 * changing them later changes what the stored samples read as.
 */
#include "scope/recording/chan_data.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <limits>

#include "runtime/objects/ref_obj.h"
#include "runtime/show_message.h"
#include "runtime/text/real_to_int.h"
#include "scope/settings/var_type_code.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_named_collection.h"
#include "script/values/sl_double.h"

namespace tav {

TChanData::TChanData() : VarType(vtUInt16) {
  // The one row stays for the object's life; samples are columns, so SetNumberOfValues just
  // changes the column count.
  values_.SetRowCount(1);
  values_.SetColCount(1);
}

void TChanData::SetNumberOfValues(int32_t count) {
  if (count < 1) throw Exception("TChanData.SetNumberOfValues: NumOfValues must be positiv.");
  values_.SetColCount(count);
  // A new count stands for a new recording, whose first read error may show a message again.
  error_shown_ = false;
}

void TChanData::SetData(int32_t index, int32_t raw) {
  if (index >= GetNumberOfValues()) throw Exception("TChanData.SetData + index out of bound.");
  values_.Put(index, 0, raw);
}

std::optional<double> TChanData::Scaled(int32_t raw) const {
  const auto linear = [this](double value) { return value * Scale + Offset; };
  switch (VarType) {
    case vtSInt16:
      // The upper half of the 16-bit range is shifted down to the negatives: 0xFFFF becomes -1 and
      // 0x8000 becomes -32768. A raw value that is already negative passes unchanged.
      return linear(raw > 0x7FFF ? raw - 0x10000 : raw);
    case vtSInt8:
      return linear(raw > 127 ? raw - 256 : raw);
    case vtUInt16:
    case vtUInt32:
    case vtUInt8:
      // The cast makes a raw value with the top bit set count as positive: -1 reads as 4294967295.
      return linear(static_cast<uint32_t>(raw));
    case vtSInt32:
    case vtSInt48:
    case vtUInt48:
      return linear(raw);
    case vtFloatIEEE754:
      // The bits are reinterpreted, not converted: raw 0x3F800000 is 1.0 before scaling.
      return linear(std::bit_cast<float>(raw));
    case vtBool16:
      return (static_cast<uint32_t>(raw) & BitMask) != 0 ? 1.0 : 0.0;
    case vtBool:
      return raw != 0 ? 1.0 : 0.0;
    default:
      return std::nullopt;
  }
}

double TChanData::GetData(int32_t index) const {
  try {
    const std::optional<double> value = Scaled(values_.Get(index, 0));
    if (!value) throw Exception("TChanData.GetData: unknown variable type.");
    return static_cast<float>(*value);
  } catch (const std::exception& e) {
    // One box per recording, since a caller that reads thousands of samples would otherwise post
    // one for each.
    if (!error_shown_) PostShowMessage(e.what());
    error_shown_ = true;
    return 0;
  }
}

void TChanData::GetMaxMin(double& max, double& min) const {
  if (VarType == vtBool16 || VarType == vtBool) {
    max = 1;
    min = 0;
    return;
  }
  // Decoding a trial 0 shows whether the type is known, so the loop below can dereference each
  // result unchecked.
  if (!Scaled(0)) {
    PostShowMessage("TChanData.GetMaxMin: unknown variable type.");
    return;
  }
  // Starting from the opposite infinities lets the first ordinary sample set both. A NaN fails
  // both comparisons and is passed over.
  max = -std::numeric_limits<double>::infinity();
  min = std::numeric_limits<double>::infinity();
  for (int32_t i = 0; i < GetNumberOfValues(); ++i) {
    const double value = *Scaled(values_.Get(i, 0));
    if (value > max) max = value;
    if (value < min) min = value;
  }
}

void TChanData::SaveToDictionary(TSLNamedCollection* dictionary) const {
  if (!dictionary || GetNumberOfValues() < 1) return;
  const auto values = MakeRef<TSLArray>();
  values->SetCapacity(GetNumberOfValues());
  for (int32_t i = 0; i < GetNumberOfValues(); ++i) {
    values->Add(MakeRef<TSLDouble>(GetData(i)).Get());
  }
  dictionary->AddObject("DataArray", values.Get());
}

// The raw range of an integer type as GetData reads it.
std::pair<double, double> TChanData::RawRange() const {
  switch (VarType) {
    case vtSInt16:
      return {-0x8000, 0x7FFF};
    case vtUInt16:
      return {0, 0xFFFF};
    case vtSInt8:
      return {-0x80, 0x7F};
    case vtUInt8:
      return {0, 0xFF};
    case vtUInt32:
      return {0, std::numeric_limits<uint32_t>::max()};
    default:
      // The 48-bit types share this range with SINT32, because Scaled reads them from a signed
      // 32-bit raw value too.
      return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  }
}

int32_t TChanData::RawOf(double value) const {
  switch (VarType) {
    case vtBool16:
      // The whole mask is stored, which reads back as 1 as long as BitMask is not 0.
      return value != 0 ? static_cast<int32_t>(BitMask) : 0;
    case vtBool:
      return value != 0 ? 1 : 0;
    case vtFloatIEEE754:
      return std::bit_cast<int32_t>(static_cast<float>((value - Offset) / Scale));
    default: {
      // A value beyond the type, as single precision shows the largest ones, takes its nearest.
      const auto [low, high] = RawRange();
      const double raw = (value - Offset) / Scale;
      // Tested before the clamp, which would let a NaN through to the rounding. A Scale of 0 with
      // a value equal to Offset gives one, as 0 / 0.
      if (std::isnan(raw)) throw Exception("TChanData.LoadFromDictionary: a value is no number");
      // Going through uint32_t keeps the bit pattern of large unsigned values: 3000000000 is
      // stored as -1294967296, and Scaled casts it back.
      return static_cast<int32_t>(static_cast<uint32_t>(RoundToInt64(std::clamp(raw, low, high))));
    }
  }
}

void TChanData::LoadFromDictionary(const TSLNamedCollection& dictionary) {
  if (!dictionary.Exists("DataArray")) return;
  const auto& values = As<TSLArray>(dictionary.GetObjWithName("DataArray"));
  if (values.GetCount() < 1) return;
  if (values.GetCount() > kMaxValues) {
    throw Exception("TChanData.LoadFromDictionary: more than 65535 values");
  }
  // The size comes first, because SetData refuses an index beyond the present count.
  SetNumberOfValues(values.GetCount());
  for (int32_t i = 0; i < values.GetCount(); ++i) {
    SetData(i, RawOf(As<TSLNumber>(values.GetObjAtIndex(i)).GetAsReal()));
  }
}

}  // namespace tav
