/*
 * Converts between unit systems and their names, with one table serving both directions.
 */
#include "data/units/unit_system.h"

#include <array>

#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
// Positions must equal the values of TUnitSystem, because indexes are cast to and from it:
// "English" at 2 is usEnglish.
constexpr std::array<const char*, 4> kNames = {"SI", "Metric", "English", "Imperial"};
}  // namespace

TUnitSystem StrToUnitSystem(const std::string& name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (name == kNames[i]) return static_cast<TUnitSystem>(i);
  }
  throw Exception("StrToUnitSystem: unit system with ID '" + name + "' not found");
}

std::string UnitSystemToStr(TUnitSystem system) {
  if (system >= kNames.size()) {
    throw Exception(Format("UnitSystemToStr: unit system %d out of range", int{system}));
  }
  return kNames[system];
}

}  // namespace tav
