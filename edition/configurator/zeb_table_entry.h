#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "edition/configurator/zeb_motion_cmd.h"

namespace tav {

// The lowest and highest position the drive goes to, in SI units.
struct TZebPositionLimits {
  double Lowest;
  double Highest;
};

// A value of one command parameter in an entry, in SI units.
struct TZebMotionCmdParValue {
  const TZebMotionCmdPar* Definition;  // the service's definitions keep it
  double Value;
};

// One entry of the drive's edition command table and its image, the unit of the table's
// transfer: the word A701h, the sequenced entry ID, the motion-command header (master ID × 256 +
// sub ID × 16), a 32-byte block of parameter values, then the name (at most 16 characters, a NUL
// when shorter, another when its length is odd), all words little-endian.
class TZebTableEntry {
 public:
  static constexpr uint16_t kImageVersion = 0xA701;
  static constexpr size_t kHeaderSize = 6;
  static constexpr size_t kBlockSize = 32;
  static constexpr size_t kNameSize = 16;
  static constexpr size_t kMaxImageSize = kHeaderSize + kBlockSize + kNameSize;  // 54

  // An undefined entry, marked modified.
  TZebTableEntry(int32_t number, const TZebMotionCmdList& definitions);

  int32_t Number() const { return number_; }
  const TZebMotionCmd* Command() const { return command_; }
  bool IsDefined() const { return command_ != nullptr; }
  const std::string& Name() const { return name_; }
  int32_t SequencedEntryID() const { return sequenced_entry_id_; }
  const std::vector<TZebMotionCmdParValue>& Values() const { return values_; }
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  // Each parameter at its default; none also clears the name and the sequenced entry ID.
  void SetCommand(const TZebMotionCmd* command);
  void Clear() { SetCommand(nullptr); }
  void SetName(const std::string& name);

  // Another version word clears the entry. An image whose IDs match no definition keeps the
  // command the entry had (none after a clear). Raises when a parameter of the command lies
  // past the image's end.
  void LoadFromImage(const std::string& image);
  // Empty for an undefined entry.
  std::string SaveToImage() const;

  // The value in the current unit system without its unit; empty outside the parameters.
  std::string GetParameterText(int32_t index) const;
  // "Caption: value unit"; empty outside the parameters.
  std::string GetParameterCellText(int32_t index) const;
  // Takes the text in the current unit system; a text that is no number or a value outside the
  // parameter's limits, or for a position outside the positions given, shows an error box and
  // keeps the value. False then.
  bool SetParameterText(int32_t index, const std::string& text,
                        const std::optional<TZebPositionLimits>& positions = std::nullopt);

 private:
  int64_t RawValue(const TZebMotionCmdParValue& value) const;

  int32_t number_;
  const TZebMotionCmdList& definitions_;
  const TZebMotionCmd* command_ = nullptr;
  std::string name_;
  int32_t sequenced_entry_id_ = 0;
  std::vector<TZebMotionCmdParValue> values_;
  bool modified_ = true;
};

}  // namespace tav
