/*
 * Gives the type name, byte size and unit text of a command parameter.
 */
#include "drive/control_panel/motion_cmd_par.h"

#include "data/units/unit_manager.h"
#include "data/units/unit_service.h"

namespace tav {

std::string TMotionCmdPar::GetTypeName() const {
  switch (ParType) {
    case mpSInt32:
      return "SInt32";
    case mpUInt32:
      return "UInt32";
    case mpSInt16:
      return "SInt16";
    case mpUInt16:
      return "UInt16";
    default:
      return "-";
  }
}

// Any type other than the two 16-bit ones counts as 4 bytes.
int32_t TMotionCmdPar::GetByteSize() const {
  return ParType == mpSInt16 || ParType == mpUInt16 ? 2 : 4;
}

// A negative UPID means "Scaled"; zero, no unit service or an unknown unit gives "1". Otherwise
// the text shows what a raw value of 1 amounts to in the current unit system, followed by the
// caption if there is one.
std::string TMotionCmdPar::GetUnitText(const TUnitService* units) const {
  if (UnitUPID < 0) return "Scaled";
  const TDeviceUnit* unit = UnitUPID > 0 && units ? units->GetUnit(UnitUPID) : nullptr;
  if (!unit) return "1";
  const TUnitSystem system = CurrentUnitSystem();
  const std::string caption = unit->GetCaption(system);
  const std::string value = unit->RawToText(system, 1);
  return caption.empty() ? value : value + " " + caption;
}

}  // namespace tav
