#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "data/units/device_unit.h"

namespace tav {

class TSLArray;
class TUnitService;

// The device units by which the edition's limits and checks turn the drive's raw values into SI
// and back, and show them in the current unit system.
class TZebUnits {
 public:
  // The units of a module definition's "Units" records.
  static TZebUnits FromRecords(const TSLArray& records);
  // The units of the drive that the checks use.
  static TZebUnits FromService(const TUnitService& service);

  void Add(const TDeviceUnit& unit) { units_[unit.UUID()] = unit; }
  // Raises "TZebUnits: no device unit <uuid>" for a unit the drive lacks.
  const TDeviceUnit& Get(int32_t uuid) const;

  double ToSI(int32_t uuid, int64_t raw) const;
  // The raw value of an SI value; none for a value that is no finite number or lies beyond 32
  // bits, so that no infinity reaches a raw value.
  std::optional<int32_t> ToRaw(int32_t uuid, double si) const;
  // The raw value in the current unit system, a blank and the unit's caption (no blank without
  // one).
  std::string Text(int32_t uuid, int64_t raw) const;
  std::string Caption(int32_t uuid) const;

 private:
  std::map<int32_t, TDeviceUnit> units_;
};

// The device units of the edition's values.
enum TZebUnit : int32_t {
  zdPosition = 5,
  zdSpeed = 6,
  zdAcceleration = 7,
  zdMass = 8,
  zdForce = 9,
  zdCurrent = 10,
  zdVoltage = 11,
  zdResistance = 15,
  zdOrientation = 21,
  zdForceConstant = 25,
};

}  // namespace tav
