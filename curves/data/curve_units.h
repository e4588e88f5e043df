#pragma once

#include <cstdint>

namespace tav {

class TDeviceUnit;
class TUnitService;

// The unit of the UUID at a drive's unit service; without the service or the unit raises
// "Unit with UUID <uuid> not found".
const TDeviceUnit& RequireUnit(const TUnitService* units, int64_t uuid);

}  // namespace tav
