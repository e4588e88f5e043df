#pragma once

#include <cstdint>
#include <string>

namespace tav {

class TUnitService;

// The value types of motion-command parameters.
enum TMotionParType : int32_t { mpSInt32 = 0, mpUInt32 = 1, mpSInt16 = 2, mpUInt16 = 3 };
// How a parameter's value is shown.
enum TMotionParDisplay : int32_t { mdScaled = 0, mdDec = 1, mdHex = 2 };

// One parameter of a motion command as the motion-command list defines it.
class TMotionCmdPar {
 public:
  std::string Name;
  std::string AltName;
  // 0 a plain number; -1..-3 scaled by parameter 5205..5207 in device unit 5..7; else the UUID of
  // the device unit the value is shown in.
  int32_t UnitUPID = 0;
  int32_t ByteOffset = 0;  // in the command, header included
  int32_t ParType = mpUInt32;
  std::string DefaultText;  // in SI units
  int32_t DisplayMode = mdScaled;
  bool IsUPID = false;
  bool IsRamWriteUPID = false;
  bool IsRamReadUPID = false;
  bool IsEntryID = false;
  bool HasUPIDScale = false;
  int32_t ScaleParIndex = 0;  // with HasUPIDScale

  // Whether the value names a parameter or variable by its UPID.
  bool IsUPIDKind() const { return IsUPID || IsRamWriteUPID || IsRamReadUPID; }
  // "SInt32", "UInt32", "SInt16", "UInt16", else "-".
  std::string GetTypeName() const;
  // 4 for the 32-bit types, 2 for the others.
  int32_t GetByteSize() const;
  // "1" for a plain number, "Scaled" for a scaled one, else raw 1 in the device unit in the
  // current unit system with its caption ("0.1 mm"); a unit the drive does not know is a plain
  // number.
  std::string GetUnitText(const TUnitService* units) const;
};

// One parameter value of a concrete command.
struct TMotionCmdParValue {
  const TMotionCmdPar* Definition = nullptr;  // owned by its command
  int64_t Value = 0;                          // raw
};

}  // namespace tav
