/*
 * Converts between a drive's raw integers and scaled values by a caption, offset and scale kept
 * for each unit system. The constructor reads all three systems from the record, and every
 * conversion then fetches the one asked for through GetUnitInfo. The text forms are built on the
 * numeric ones.
 */
#include "data/units/device_unit.h"

#include <limits>

#include "runtime/exception.h"
#include "runtime/text/float_failures.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"
#include "runtime/text/real_to_int.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

namespace {
// The system's name is the key prefix, so "Metric" reads "MetricCaption", "MetricOffset" and
// "MetricScale".
TUnitInfo ReadUnitInfo(const TSLDictionary& record, const std::string& system) {
  return {record.GetString(system + "Caption"), record.GetReal(system + "Offset"),
          record.GetReal(system + "Scale")};
}

int32_t ReadUUID(const TSLDictionary& record) {
  const int64_t uuid = record.GetInteger("UUID");
  // Checked while still 64 bits wide, since narrowing first would turn a large UUID into a
  // different one that looks valid.
  if (uuid < std::numeric_limits<int32_t>::min() || uuid > std::numeric_limits<int32_t>::max()) {
    throw Exception(
        Format("TDeviceUnit.Create: UUID %lld out of range", static_cast<long long>(uuid)));
  }
  return static_cast<int32_t>(uuid);
}
}  // namespace

TDeviceUnit::TDeviceUnit(const TSLDictionary& record)
    : imperial_(ReadUnitInfo(record, "Imperial")),
      metric_(ReadUnitInfo(record, "Metric")),
      si_(ReadUnitInfo(record, "SI")),
      unit_name_(record.GetString("UnitName")),
      uuid_(ReadUUID(record)) {}

TUnitInfo TDeviceUnit::GetUnitInfo(TUnitSystem system) const {
  switch (system) {
    case usSI:
      return si_;
    case usMetric:
      return metric_;
    case usImperial:
      return imperial_;
    default:
      return {};
  }
}

double TDeviceUnit::RawToScaled(TUnitSystem system, int64_t raw) const {
  const TUnitInfo info = GetUnitInfo(system);
  // With scale 0.5 and offset -40, raw 250 becomes 85.
  return static_cast<double>(raw) * info.Scale + info.Offset;
}

int64_t TDeviceUnit::ScaledToRaw(TUnitSystem system, double value) const {
  const TUnitInfo info = GetUnitInfo(system);
  // The inverse, with the offset removed before dividing: (85 + 40) / 0.5 gives 250 again.
  const long double steps = RealDivide(static_cast<long double>(value) - info.Offset,
                                       static_cast<long double>(info.Scale));
  return RoundToInt64(static_cast<double>(steps));
}

std::string TDeviceUnit::RawToText(TUnitSystem system, int64_t raw) const {
  return FloatToStr(RawToScaled(system, raw));
}

int64_t TDeviceUnit::TextToRaw(const std::string& text, TUnitSystem system) const {
  return ScaledToRaw(system, StrToFloat(text));
}

}  // namespace tav
