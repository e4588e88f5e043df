/*
 * Keeps device units in a map by number and converts through them between raw values, SI and
 * display text. The map is filled from script records or from the drive's unit service.
 * Conversions fetch their unit through Get, so one that was not loaded raises instead of giving a
 * wrong number.
 */
#include "edition/limits/zeb_units.h"

#include <cmath>
#include <limits>

#include "data/units/unit_manager.h"
#include "data/units/unit_service.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

namespace {
constexpr int32_t kUsedUnits[] = {zdPosition, zdSpeed,   zdAcceleration, zdMass,
                                  zdForce,    zdCurrent, zdVoltage,      zdResistance,
                                  zdOrientation, zdForceConstant};
}  // namespace

TZebUnits TZebUnits::FromRecords(const TSLArray& records) {
  TZebUnits units;
  for (int32_t i = 0; i < records.GetCount(); ++i) {
    units.Add(TDeviceUnit(As<TSLDictionary>(records.GetObjAtIndex(i))));
  }
  return units;
}

TZebUnits TZebUnits::FromService(const TUnitService& service) {
  TZebUnits units;
  for (const int32_t uuid : kUsedUnits) {
    // A unit the service lacks is passed over here and raises only when a conversion asks for it.
    if (const TDeviceUnit* unit = service.GetUnit(uuid)) units.Add(*unit);
  }
  return units;
}

const TDeviceUnit& TZebUnits::Get(int32_t uuid) const {
  const auto found = units_.find(uuid);
  if (found == units_.end()) throw Exception(Format("TZebUnits: no device unit %d", uuid));
  return found->second;
}

double TZebUnits::ToSI(int32_t uuid, int64_t raw) const {
  return Get(uuid).RawToScaled(usSI, raw);
}

std::optional<int32_t> TZebUnits::ToRaw(int32_t uuid, double si) const {
  const TUnitInfo info = Get(uuid).GetUnitInfo(usSI);
  const double steps = (si - info.Offset) / info.Scale;
  // The size is tested in double, before the value is narrowed to 32 bits. With offset 0 and scale
  // 0.001, an SI value of 2.5 gives 2500 steps and passes, while 3,000,000 gives 3e9 steps and is
  // refused.
  if (!std::isfinite(steps) || std::fabs(steps) > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(Get(uuid).ScaledToRaw(usSI, si));
}

std::string TZebUnits::Text(int32_t uuid, int64_t raw) const {
  const std::string caption = Caption(uuid);
  const std::string value = Get(uuid).RawToText(CurrentUnitSystem(), raw);
  return caption.empty() ? value : value + " " + caption;
}

std::string TZebUnits::Caption(int32_t uuid) const {
  return Get(uuid).GetCaption(CurrentUnitSystem());
}

}  // namespace tav
