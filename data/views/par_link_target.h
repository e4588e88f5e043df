#pragma once

#include <cstdint>
#include <string>

#include "data/units/unit_system.h"

namespace tav {

class TDeviceUnit;
class TGenericIntParameter;
class TParameterService;

// The text after the value of a parameter whose value is a DEVICE_UPID: "(" + the caption of
// that parameter, when the user of the access mask may read it, else "(" + the name of the
// device's variable of that UPID, when the user may read the variable and its section, + ")";
// for a RAM-write link, "=> Not writable! " before it when the drive does not take the target in
// RAM. "=> unknown!" without such a target; empty for the value 0.
std::string ParLinkText(const TGenericIntParameter& parameter, uint8_t access_mask);

// Where a "UPIDSCALE:" parameter takes the unit it is also shown in: the link parameter named
// after the colon holds a DEVICE_UPID, whose integer parameter, else the integer variable of that
// UPID, is the target.
struct TParScaleTarget {
  const TDeviceUnit* Unit = nullptr;  // nullptr: no target
  bool Scaled = false;                // the target shows its value scaled
};
TParScaleTarget FindParScaleTarget(const TGenericIntParameter& parameter);
// The same for a value scaled by the link parameter of that UPID, a variable's "UPIDSCALE:".
TParScaleTarget FindScaleTarget(const TParameterService& service, int32_t link_upid);
// " (= " + the raw value in the target's unit + " " + its caption + ")" when the target shows its
// value scaled; empty otherwise.
std::string ScaleTargetText(const TParScaleTarget& target, TUnitSystem system, int64_t raw);

// " (= " + the parameter's raw value in the target's unit + " " + its caption + ")" when the
// target shows its value scaled; empty otherwise.
std::string ParLinkScaleText(const TGenericIntParameter& parameter, TUnitSystem system);

}  // namespace tav
