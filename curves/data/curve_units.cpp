/*
 * Looks up a unit by a 64-bit UUID and raises when there is none, so callers get a reference and
 * need no null check.
 */
#include "curves/data/curve_units.h"

#include <limits>

#include "data/units/unit_manager.h"
#include "data/units/unit_service.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

const TDeviceUnit& RequireUnit(const TUnitService* units, int64_t uuid) {
  // Without the range test the narrowing cast would turn 4294967297 into 1 and could find another
  // unit.
  const bool fits = uuid >= std::numeric_limits<int32_t>::min() &&
                    uuid <= std::numeric_limits<int32_t>::max();
  const TDeviceUnit* unit = units && fits ? units->GetUnit(static_cast<int32_t>(uuid)) : nullptr;
  if (!unit) throw Exception(Format("Unit with UUID %lld not found", static_cast<long long>(uuid)));
  return *unit;
}

}  // namespace tav
