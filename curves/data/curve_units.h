#pragma once

#include <cstdint>

#include "data/units/unit_system.h"

namespace tav {

class TDeviceUnit;
class TUnitService;

// The unit of the UUID at a drive's unit service; without the service or the unit raises
// "Unit with UUID <uuid> not found".
const TDeviceUnit& RequireUnit(const TUnitService* units, int64_t uuid);

// The unit system of the texts shown to the user: the unit manager's, SI without one.
TUnitSystem CurrentUnitSystem();

}  // namespace tav
