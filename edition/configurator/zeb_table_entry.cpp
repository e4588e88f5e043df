/*
 * Holds one command-table entry as a command definition with a list of values, and converts it to
 * and from the byte image that the table transfer reads and writes. Values are kept in SI units
 * and turned into raw device numbers for the image, for the limit checks and for display in the
 * current unit system. Choosing a command builds the value list, so loading an image first finds
 * the definition by its IDs and then fills the values from the block.
 */
#include "edition/configurator/zeb_table_entry.h"

#include <exception>

#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "edition/configurator/zeb_text.h"
#include "edition/limits/zeb_position_range.h"
#include "runtime/exception.h"
#include "runtime/message_dlg_handler.h"

namespace tav {

namespace {
uint16_t WordAt(const std::string& image, size_t at) {
  // The casts to uint8_t keep bytes from 80h up from being sign-extended where char is signed. The
  // caller makes sure that at + 1 lies inside the image.
  return static_cast<uint16_t>(static_cast<uint8_t>(image[at]) |
                               static_cast<uint8_t>(image[at + 1]) << 8);
}

void PutWord(std::string& image, uint16_t word) {
  image += static_cast<char>(word & 0xFF);
  image += static_cast<char>(word >> 8);
}

// The limit in the current unit system, with the unit's caption when it has one.
std::string LimitText(const TDeviceUnit& unit, int64_t raw) {
  const TUnitSystem system = CurrentUnitSystem();
  const std::string caption = unit.GetCaption(system);
  const std::string text = unit.RawToText(system, raw);
  return caption.empty() ? text : text + " " + caption;
}
}  // namespace

// The definitions are kept by reference and must outlive the entry, as command_ and the values
// point into them.
TZebTableEntry::TZebTableEntry(int32_t number, const TZebMotionCmdList& definitions)
    : number_(number), definitions_(definitions) {}

void TZebTableEntry::SetCommand(const TZebMotionCmd* command) {
  modified_ = true;
  command_ = command;
  // The old values point to the parameters of the previous command, so they go before the new
  // command's defaults are added.
  values_.clear();
  if (!command) {
    name_.clear();
    sequenced_entry_id_ = 0;
    return;
  }
  for (int32_t i = 0; i < command->ParameterCount(); ++i) {
    const TZebMotionCmdPar& parameter = command->Parameter(i);
    values_.push_back({&parameter, parameter.DefaultValue()});
  }
}

void TZebTableEntry::SetName(const std::string& name) {
  modified_ = true;
  name_ = name;
}

int64_t TZebTableEntry::RawValue(const TZebMotionCmdParValue& value) const {
  return value.Definition->Unit().ScaledToRaw(usSI, value.Value);
}

void TZebTableEntry::LoadFromImage(const std::string& image) {
  modified_ = true;
  // The size is tested first, since the version word and the IDs are read without further checks.
  if (image.size() < kHeaderSize || WordAt(image, 0) != kImageVersion) {
    Clear();
    return;
  }
  sequenced_entry_id_ = WordAt(image, 2);
  // The header word is little-endian: master ID 2 and sub ID 3 make 0230h, stored as 30h 02h, so
  // the sub ID is the high half of byte 4 and the master ID is byte 5.
  const int32_t sub_id = static_cast<uint8_t>(image[4]) >> 4;
  const int32_t master_id = static_cast<uint8_t>(image[5]);
  for (const auto& definition : definitions_) {
    if (definition->MasterID() == master_id && definition->SubID() == sub_id) {
      SetCommand(definition.get());
      break;
    }
  }
  if (!command_) return;
  for (TZebMotionCmdParValue& value : values_) {
    const TZebMotionCmdPar& parameter = *value.Definition;
    // Parameter offsets count from the header word at byte 4, so offset 2 is byte 6, the first of
    // the value block.
    const size_t at = parameter.ByteOffset() + 4;
    const size_t width = parameter.Width();
    if (at + width > image.size()) throw Exception("Command table entry image too short");
    uint64_t bits = 0;
    for (size_t i = 0; i < width; ++i) {
      bits |= static_cast<uint64_t>(static_cast<uint8_t>(image[at + i])) << (8 * i);
    }
    int64_t raw = static_cast<int64_t>(bits);
    // A set top bit means a negative number: for a width of 2, FFFEh is 65534, and less 65536 it
    // becomes -2.
    if (parameter.IsSigned() && (bits >> (8 * width - 1)) != 0) {
      raw -= static_cast<int64_t>(1) << (8 * width);
    }
    value.Value = parameter.Unit().RawToScaled(usSI, raw);
  }
  const size_t name_at = kHeaderSize + kBlockSize;
  name_ = image.size() > name_at ? image.substr(name_at, kNameSize) : "";
  // A name of 16 characters has no NUL; find then gives npos and the whole name stays.
  name_ = name_.substr(0, name_.find('\0'));
}

std::string TZebTableEntry::SaveToImage() const {
  if (!command_) return "";
  std::string image;
  PutWord(image, kImageVersion);
  PutWord(image, static_cast<uint16_t>(sequenced_entry_id_));
  PutWord(image, static_cast<uint16_t>(command_->MasterID() * 256 + command_->SubID() * 16));
  image.append(kBlockSize, '\0');
  for (const TZebMotionCmdParValue& value : values_) {
    const auto raw = static_cast<uint64_t>(RawValue(value));
    // The definitions must keep each value inside the 38 bytes built so far; offset 2 with width 4
    // fills bytes 6 to 9.
    const size_t at = value.Definition->ByteOffset() + 4;
    for (int32_t i = 0; i < value.Definition->Width(); ++i) {
      image[at + i] = static_cast<char>((raw >> (8 * i)) & 0xFF);
    }
  }
  const std::string name = name_.substr(0, kNameSize);
  image += name;
  // "Home" makes 38 + 4 + 1 = 43 bytes and gets a second NUL to reach 44; a full name ends at 54
  // without any.
  if (name.size() < kNameSize) image += '\0';
  if (image.size() % 2 != 0) image += '\0';
  return image;
}

std::string TZebTableEntry::GetParameterText(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(values_.size())) return "";
  const TZebMotionCmdParValue& value = values_[index];
  return value.Definition->Unit().RawToText(CurrentUnitSystem(), RawValue(value));
}

std::string TZebTableEntry::GetParameterCellText(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(values_.size())) return "";
  const TZebMotionCmdPar& parameter = *values_[index].Definition;
  const std::string caption = parameter.Unit().GetCaption(CurrentUnitSystem());
  std::string text = parameter.GetCaption() + ": " + GetParameterText(index);
  return caption.empty() ? text : text + " " + caption;
}

bool TZebTableEntry::SetParameterText(int32_t index, const std::string& text,
                                      const std::optional<TZebPositionLimits>& positions) {
  if (index < 0 || index >= static_cast<int32_t>(values_.size())) return false;
  TZebMotionCmdParValue& value = values_[index];
  const TZebMotionCmdPar& parameter = *value.Definition;
  const TDeviceUnit& unit = parameter.Unit();
  try {
    const int64_t raw = unit.TextToRaw(text, CurrentUnitSystem());
    // An unchanged value is accepted before the limit checks and does not mark the entry modified,
    // so confirming a loaded value causes no download by itself.
    if (raw == RawValue(value)) return true;
    if (raw < parameter.LowerLimit() || raw > parameter.UpperLimit()) {
      throw Exception(ZebText("Range_Error") + " " + LimitText(unit, parameter.LowerLimit()) +
                      " .. " + LimitText(unit, parameter.UpperLimit()));
    }
    if (parameter.IsPosition() && positions) {
      // The positions are converted to raw numbers so that the check compares in the same device
      // steps as the entered value.
      const int64_t lowest = unit.ScaledToRaw(usSI, positions->Lowest);
      const int64_t highest = unit.ScaledToRaw(usSI, positions->Highest);
      const std::string refusal = CheckPositionRange(raw, lowest, highest, LimitText(unit, lowest),
                                                     LimitText(unit, highest));
      if (!refusal.empty()) throw Exception(refusal);
    }
    // The value is taken back from the raw number, not from the typed text, so it matches what the
    // image will carry.
    value.Value = unit.RawToScaled(usSI, raw);
    modified_ = true;
    return true;
  } catch (const std::exception& e) {
    AskMessageDlg(e.what(), mtError, mbOK);
    return false;
  }
}

}  // namespace tav
