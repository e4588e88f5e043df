#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drive/control_panel/motion_cmd.h"
#include "drive/control_panel/motion_cmd_par.h"

namespace tav {

class TUnitService;

// One numbered entry of a drive's command table: a motion command with its parameter values, a
// name and the entry the drive runs after it. The drive keeps it as a 64-byte image.
class TCommandTableEntry {
 public:
  static constexpr int32_t kImageSize = 64;
  static constexpr int32_t kParameterBytes = 32;
  static constexpr int32_t kNameBytes = 16;
  static constexpr int32_t kEntryVersionID = 0xA701;
  // Where the parameter bytes start in a command, header included.
  static constexpr int32_t kParameterOrigin = 2;

  // Undefined and empty, as made; the mark stays.
  void Undefine();

  // The command's IDs, or the raw ones for the Custom command that stands for an unknown one.
  int32_t MasterID() const;
  int32_t SubID() const;
  bool HasUnknownCommand() const;

  // Every value at its byte offset counted from the parameter origin, zero elsewhere.
  std::string ParameterBytes() const;
  // Every value read by its type from the bytes; bytes beyond them count 0.
  void ReadParameterBytes(const std::string& bytes);

  // Little-endian: version ID, sequenced entry, 16-bit header, parameter bytes, the first
  // characters of the name padded with NUL, reserved FFh bytes.
  std::string GetImage() const;
  // The block the raw-data export writes for this entry under its number, lines ended by CR LF.
  std::string GetTextBlock(int32_t number) const;

  // The plain text of value index by its definition's display mode: a scaled value in its unit
  // with the unit's caption, a unit the drive lacks giving the plain number; empty without it.
  std::string GetParameterValueText(int32_t index, const TUnitService* units) const;

  // "HEX" (any case): the low 32 bits as eight upper-case digits and "h"; else decimal.
  static std::string FormatByMode(const std::string& mode, int64_t value);

  bool EntryDefined = false;
  bool Marked = false;
  std::string Name;
  const TMotionCmd* MotionCmd = nullptr;  // not owned
  int32_t RawMasterID = 0;                // with the unknown-command definition only
  int32_t RawSubID = 0;
  std::vector<TMotionCmdParValue> ParValues;
  int32_t NextSeqCmdID = -1;
};

}  // namespace tav
