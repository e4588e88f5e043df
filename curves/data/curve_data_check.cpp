/*
 * Validates a stored curve by walking the same field table that lays out the info image, so a
 * field added there is checked here too. The setpoints are then tested against the count and size
 * that the info record states. The order matters: "DataTypeSize" and "NoOfSetPoints" are read as
 * integers only after the loop has proved that they are. The first failure ends the check with an
 * exception naming the key.
 */
#include "curves/data/curve_data_check.h"

#include <cstdint>
#include <string>

#include "curves/data/curve_info_fields.h"
#include "runtime/exception.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_boolean.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"

namespace tav {

namespace {
[[noreturn]] void RaiseInvalid(const std::string& key) {
  throw Exception("TCurve.CreateOpen: invalid curve data (" + key + ")");
}

const TSLObject* Element(const TSLDictionary& dictionary, const std::string& key) {
  return dictionary.Exists(key) ? dictionary.GetObjWithName(key) : nullptr;
}

// Whether the value fits width bytes, as a signed or as an unsigned integer.
bool FitsBytes(int64_t value, int32_t width) {
  // Every int64_t fits eight bytes, and a shift by 64 bits below would be undefined.
  if (width >= 8) return true;
  const int32_t bits = 8 * width;
  // The lower bound is the signed one and the upper bound the unsigned one: width 2 accepts -32768
  // to 65535.
  return value >= -(int64_t{1} << (bits - 1)) && value < (int64_t{1} << bits);
}

void CheckInteger(const TSLDictionary& info, const TCurveInfoField& field) {
  const TSLObject* value = Element(info, field.Key);
  if (!Is<TSLLongint>(value) || !FitsBytes(As<TSLLongint>(value).Value(), field.Width)) {
    RaiseInvalid(field.Key);
  }
}
}  // namespace

void CheckStoredCurve(const TSLDictionary& data) {
  const TSLObject* info_value = Element(data, "Info");
  if (!Is<TSLDictionary>(info_value)) RaiseInvalid("Info");
  const auto& info = As<TSLDictionary>(info_value);
  for (const TCurveInfoField& field : kCurveInfoFields) {
    if (field.IsText) {
      if (!Is<TSLString>(Element(info, field.Key))) RaiseInvalid(field.Key);
    } else {
      CheckInteger(info, field);
    }
  }
  // This key is not in the field table, so it is tested apart and may be missing.
  if (info.Exists("Downloaded") && !Is<TSLBoolean>(info.GetObjWithName("Downloaded"))) {
    RaiseInvalid("Downloaded");
  }
  // The size becomes the width in FitsBytes, where 0 would lead to a shift by -1.
  const int64_t size = info.GetInteger("DataTypeSize");
  if (size < 1 || size > 8) RaiseInvalid("DataTypeSize");

  const TSLObject* setpoints_value = Element(data, "Data");
  if (!setpoints_value || setpoints_value->Kind() != skArray) RaiseInvalid("Data");
  const auto& setpoints = As<TSLArray>(setpoints_value);
  if (info.GetInteger("NoOfSetPoints") != setpoints.GetCount()) RaiseInvalid("NoOfSetPoints");
  for (int32_t index = 0; index < setpoints.GetCount(); ++index) {
    const TSLObject* setpoint = setpoints.GetObjAtIndex(index);
    if (!Is<TSLLongint>(setpoint) ||
        !FitsBytes(As<TSLLongint>(setpoint).Value(), static_cast<int32_t>(size))) {
      RaiseInvalid("Data");
    }
  }
}

}  // namespace tav
