/*
 * Converts one command between its record and the drive's bytes. EncodeZebTableEntry builds a
 * request with sub-command and number in front, while DecodeZebTableEntry reads an answer that
 * starts straight at the type code. Both choose the value layout by that code, so a change to one
 * switch needs its match in the other. A key that a record lacks is written as 0 and dropped on
 * reading.
 */
#include "edition/table/zeb_table_entry.h"

#include <array>

#include "edition/manager/zeb_manager.h"
#include "edition/table/zeb_bytes.h"
#include "runtime/exception.h"
#include "script/composites/sl_record.h"

namespace tav {

namespace {

constexpr size_t kWriteSize = 43;
constexpr int kCaptionSize = 16;
constexpr char kDecode[] = "DecodeZebTableEntry";
// Indexed by TZebCommandType, so the order must follow the enum's values.
constexpr std::array<const char*, 5> kTypeNames = {"NOP", "AbsMove", "RelMove", "PressToPos",
                                                   "AnTrigPos"};

uint16_t TypeCode(const std::string& name) {
  for (uint16_t code = 0; code < kTypeNames.size(); ++code) {
    if (name == kTypeNames[code]) return code;
  }
  return zcNop;
}

int64_t Field(const TSLRecord& entry, const char* key) {
  return entry.Exists(key) ? entry.GetInteger(key) : 0;
}

std::string Bytes4(const TSLRecord& entry, const char* key) {
  return IntToBytes4LE(static_cast<uint32_t>(Field(entry, key)));
}

std::string Bytes2(const TSLRecord& entry, const char* key) {
  return IntToBytes2LE(static_cast<uint32_t>(Field(entry, key)));
}

void SetField(TSLRecord& entry, const char* key, int64_t value) {
  if (entry.Exists(key)) entry.SetInteger(key, value);
}

}  // namespace

std::string EncodeZebTableEntry(const TSLRecord& entry, int32_t number) {
  std::string image = std::string(1, '\x12') + IntToBytes2LE(static_cast<uint32_t>(number));
  const std::string& type = entry.GetTypeName();
  const uint16_t code = TypeCode(type);
  // TypeCode gives zcNop for unknown names too; the name test lets only a true "NOP" carry code
  // and caption.
  if (code != zcNop || type == kTypeNames[zcNop]) {
    image += IntToBytes2LE(code);
    image += ZeroPadded(entry.Exists("Caption") ? entry.GetString("Caption") : "", kCaptionSize - 1);
    image += '\0';
    switch (code) {
      case zcAbsMove:
      case zcRelMove:
        image += Bytes4(entry, "Value") + Bytes4(entry, "ExtraPayload") +
                 Bytes2(entry, "SpeedPercent");
        break;
      case zcPressToPos:
        image += Bytes4(entry, "Value") + Bytes4(entry, "MaxPressForce");
        break;
      case zcAnTrigPos:
        image += IntToBytes4LE(0) + Bytes4(entry, "ExtraPayload") + Bytes2(entry, "SpeedPercent");
        break;
      default:
        break;
    }
  }
  // A move has 1 + 2 + 2 + 16 + 10 = 31 bytes by now and gains 12 zeros.
  return ZeroPadded(image, kWriteSize);
}

TRef<TSLRecord> DecodeZebTableEntry(const std::string& image) {
  size_t at = 0;
  const auto code = static_cast<uint16_t>(ReadIntLE(image, at, 2, kDecode));
  const std::string caption = ReadZString(image, at, kCaptionSize, kDecode);
  const char* name = code < kTypeNames.size() ? kTypeNames[code] : kTypeNames[zcNop];
  TRef<TSLRecord> entry = NewZebCommand(name);
  const auto read4 = [&] { return ReadIntLE(image, at, 4, kDecode); };
  const auto read2 = [&] { return ReadIntLE(image, at, 2, kDecode); };
  // An unlisted code such as 7 goes the "NOP" way, so no value bytes are read for it.
  switch (code < kTypeNames.size() ? code : uint16_t{zcNop}) {
    case zcAbsMove:
    case zcRelMove:
      // The argument is read before SetField looks for the key, so the cursor moves on even when
      // the record has no such field.
      SetField(*entry, "Value", read4());
      SetField(*entry, "ExtraPayload", read4());
      SetField(*entry, "SpeedPercent", read2());
      break;
    case zcPressToPos:
      SetField(*entry, "Value", read4());
      SetField(*entry, "MaxPressForce", read4());
      break;
    case zcAnTrigPos:
      // Skips the position slot, which the encoder fills with 0, to reach ExtraPayload.
      read4();
      SetField(*entry, "ExtraPayload", read4());
      SetField(*entry, "SpeedPercent", read2());
      break;
    default:
      break;
  }
  if (entry->Exists("Caption")) entry->SetString("Caption", caption);
  return entry;
}

TRef<TSLRecord> NewZebCommand(const std::string& name) {
  // A missing manager and an unknown name both end as an empty reference, hence in the same
  // exception.
  TRef<TSLRecord> record = ZebManager ? ZebManager->NewCommandRecord(name) : TRef<TSLRecord>();
  if (!record) throw Exception(name + ": no such table command");
  return record;
}

}  // namespace tav
