/*
 * Turns a command table entry into the 64-byte image the drive keeps, and into text for export and
 * display. GetImage puts 6 bytes of version, sequenced entry and header before 32 parameter bytes,
 * 16 name bytes and 10 reserved ones. GetTextBlock prints that image as sixteen 32-bit words, and
 * WordDescription labels them by the same layout, so the two must change together. ParameterBytes
 * and ReadParameterBytes convert between typed values and the parameter bytes.
 */
#include "drive/command_table/command_table_entry.h"

#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "data/units/unit_service.h"
#include "drive/control_panel/control_panel_manager.h"
#include "runtime/text/format.h"

namespace tav {

namespace {

uint32_t ImageWord(const std::string& image, int32_t word) {
  // Positions count from 1: word 0 starts at 1 and word 1 at 5.
  return static_cast<uint32_t>(TControlPanelManager::ReadUInt32(image, 4 * word + 1));
}

std::string WordDescription(const TCommandTableEntry& entry, int32_t word) {
  switch (word) {
    case 0:
      return std::string(", LowWord = Entry Version ID (fix A701h)/ HighWord = Sequenced Entry ID") +
             (entry.NextSeqCmdID <= 0 ? "(None)" : "");
    case 1: {
      // Master ID 4 and sub ID 1 give "041", and the "x" that follows stands for the header's
      // lowest four bits, which GetImage leaves at 0.
      const std::string ids = Format("%.2X%.1X", entry.MasterID() & 0xFF, entry.SubID() & 0x0F);
      const std::string command = entry.HasUnknownCommand() || !entry.MotionCmd
                                      ? "xh= Unknown Command)"
                                      : "xh=" + entry.MotionCmd->Name + ")";
      return ", LowWord: Motion Cmd Header(" + ids + command +
             "/ HighWord: Motion Cmd Par Byte 0..1";
    }
    case 9:
      return ", LowWord: Motion Cmd Par Byte 30..31/ HighWord: Entry Name Character 0..1";
    case 13:
      return ", LowWord: Entry Name Character 14..15/ HighWord: Reserved for future use";
    case 14:
    case 15:
      return ", Reserved for future use";
    default:
      // Parameter bytes start at image byte 6, so word 2, which is bytes 8 to 11, holds parameter
      // bytes 2 to 5.
      if (word <= 8) return Format(", Motion Cmd Par Byte %d..%d", 4 * word - 6, 4 * word - 3);
      // The name starts at image byte 38, so word 10, which is bytes 40 to 43, holds characters 2
      // to 5.
      return Format(", Entry Name Character %d..%d", 4 * word - 38, 4 * word - 35);
  }
}

}  // namespace

void TCommandTableEntry::Undefine() {
  EntryDefined = false;
  Name.clear();
  MotionCmd = nullptr;
  RawMasterID = 0;
  RawSubID = 0;
  ParValues.clear();
  NextSeqCmdID = -1;
}

int32_t TCommandTableEntry::MasterID() const {
  if (HasUnknownCommand()) return RawMasterID;
  return MotionCmd ? MotionCmd->MasterID : 0;
}

int32_t TCommandTableEntry::SubID() const {
  if (HasUnknownCommand()) return RawSubID;
  return MotionCmd ? MotionCmd->SubID : 0;
}

bool TCommandTableEntry::HasUnknownCommand() const {
  // Both IDs at -1 identify the Custom definition; MasterID and SubID then answer with the raw
  // IDs.
  return MotionCmd && MotionCmd->MasterID == -1 && MotionCmd->SubID == -1;
}

std::string TCommandTableEntry::ParameterBytes() const {
  return TControlPanelManager::PackParameterBytesAt(ParValues, kParameterOrigin, kParameterBytes);
}

void TCommandTableEntry::ReadParameterBytes(const std::string& bytes) {
  for (TMotionCmdParValue& value : ParValues) {
    // Byte offsets include the two header bytes and positions count from 1, so offset 2 reads from
    // position 1.
    value.Value = TControlPanelManager::ReadTyped(
        value.Definition->ParType, bytes, value.Definition->ByteOffset - kParameterOrigin + 1);
  }
}

std::string TCommandTableEntry::GetImage() const {
  std::string image;
  image.reserve(kImageSize);
  const auto put16 = [&image](uint32_t word) {
    image += static_cast<char>(word & 0xFF);
    image += static_cast<char>((word >> 8) & 0xFF);
  };
  put16(kEntryVersionID);
  // No sequenced entry, -1, is stored as FFFFh.
  put16(static_cast<uint32_t>(NextSeqCmdID));
  // Master ID 4 and sub ID 1 give 0410h. Higher bits of either ID are dropped.
  put16(static_cast<uint32_t>(MasterID() & 0xFF) << 8 | static_cast<uint32_t>(SubID() & 0x0F) << 4);
  image += ParameterBytes();
  std::string name = Name.substr(0, kNameBytes);
  // A name of 16 characters or more fills the field and leaves no NUL at its end.
  name.resize(kNameBytes, '\0');
  image += name;
  image.append(10, '\xFF');
  return image;
}

std::string TCommandTableEntry::GetTextBlock(int32_t number) const {
  const std::string image = GetImage();
  // The name is written here in full, while the image words below carry at most 16 characters of
  // it.
  std::string block = "\r\n@StartObject,CommandTableEntry\r\n@EntryName," + Name + "\r\n@EntryID," +
                      std::to_string(number) + "\r\n@StartData\r\n@Value, @Description\r\n";
  for (int32_t word = 0; word < kImageSize / 4; ++word) {
    // Version A701h with no sequenced entry makes the first word FFFFA701h.
    block += Format("%.8Xh", ImageWord(image, word)) + WordDescription(*this, word) + "\r\n";
  }
  return block + "@EndData\r\n@EndObject\r\n";
}

std::string TCommandTableEntry::GetParameterValueText(int32_t index,
                                                      const TUnitService* units) const {
  if (index < 0 || static_cast<size_t>(index) >= ParValues.size()) return "";
  const TMotionCmdParValue& value = ParValues[static_cast<size_t>(index)];
  const TMotionCmdPar& definition = *value.Definition;
  // Handled before any unit lookup, so hex values never need the unit service.
  if (definition.DisplayMode == mdHex) {
    return TControlPanelManager::ValueToHexText(definition.ParType, value.Value);
  }
  const TDeviceUnit* unit = definition.DisplayMode == mdScaled && units
                                ? units->GetUnit(definition.UnitUPID)
                                : nullptr;
  if (!unit) return std::to_string(value.Value);
  const TUnitSystem system = CurrentUnitSystem();
  const std::string caption = unit->GetCaption(system);
  const std::string text = unit->RawToText(system, value.Value);
  return caption.empty() ? text : text + " " + caption;
}

std::string TCommandTableEntry::FormatByMode(const std::string& mode, int64_t value) {
  // The cast keeps the low 32 bits, so -1 gives FFFFFFFFh.
  if (SameText(mode, "HEX")) return Format("%.8Xh", static_cast<uint32_t>(value));
  return std::to_string(value);
}

}  // namespace tav
