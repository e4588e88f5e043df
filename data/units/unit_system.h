#pragma once

#include <cstdint>
#include <string>

namespace tav {

// The systems of units in which scaled values are shown, chosen once for the whole program.
enum TUnitSystem : uint8_t { usSI, usMetric, usEnglish, usImperial };

// The system of the name "SI", "Metric", "English" or "Imperial", letter case counting; any
// other name raises "StrToUnitSystem: unit system with ID '<name>' not found".
TUnitSystem StrToUnitSystem(const std::string& name);
// The name of the system; a value outside the four raises.
std::string UnitSystemToStr(TUnitSystem system);

}  // namespace tav
