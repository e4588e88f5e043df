#include "tests/sim/drive_trees.h"

#include <functional>
#include <string_view>

#include "comm/server/protocol_values.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/composites/sl_record.h"
#include "script/values/sl_string.h"
#include "tests/sim/drive_memory.h"

namespace tav::sim {

namespace {

constexpr int64_t kNoDeviceValue = 0xFFFF;
constexpr std::string_view kFive("\x05\x00", 2);

// Calls provide with each parameter of the module description that the drive keeps.
void ForEachKeptParameter(const TSLDictionary& module,
                          const std::function<void(uint16_t, const TSLRecord&)>& provide) {
  const auto& records = As<TSLArray>(module.GetObjWithName("ParameterArray"));
  for (int32_t i = 0; i < records.GetCount(); ++i) {
    const auto& record = As<TSLRecord>(records.GetObjAtIndex(i));
    const int64_t device_upid = record.GetInteger("DEVICE_UPID");
    if (device_upid < kNoDeviceValue) provide(static_cast<uint16_t>(device_upid), record);
  }
}

// The record's default as the drive sends it: a text as it stands, a number in the width that
// its type word ends with ("UInt16", "EnumDir32", ...) or else in 16 bits; the value 5 for a
// type without a default.
std::string DefaultBytes(const TSLRecord& record) {
  if (!record.NameExists("DefValue")) return std::string(kFive);
  if (Is<TSLString>(record.GetObjWithName("DefValue"))) return record.GetString("DefValue");
  const std::string& type = record.GetTypeName();
  const int32_t width = type.ends_with("32") ? 4 : type.ends_with("8") ? 1 : 2;
  return Int64ToBytesLE(width, record.GetInteger("DefValue"));
}

}  // namespace

std::string InfoNodeBytes(uint16_t type, uint16_t number, const std::string& name,
                          uint32_t start_address, uint8_t version) {
  std::string data(140, '\0');
  data.replace(4, 2, Int64ToBytesLE(2, type));
  data.replace(10, 2, Int64ToBytesLE(2, number));
  data.replace(28, 4, Int64ToBytesLE(4, start_address));
  const size_t name_offset = (version & 0xF0) >= 0x30 ? 76 : 74;
  data.replace(name_offset, name.size(), name);  // shorter than the node
  return data;
}

void ProvideParameters(DriveMemory& memory, const TSLDictionary& module) {
  ForEachKeptParameter(module, [&memory](uint16_t upid, const TSLRecord&) {
    memory.SetParameter(upid, std::string(kFive));
  });
}

void ProvideDefaults(DriveMemory& memory, const TSLDictionary& module) {
  ForEachKeptParameter(module, [&memory](uint16_t upid, const TSLRecord& record) {
    memory.SetParameter(upid, DefaultBytes(record));
  });
}

}  // namespace tav::sim
