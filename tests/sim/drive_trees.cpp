#include "tests/sim/drive_trees.h"

#include <functional>
#include <string>
#include <string_view>

#include "comm/server/protocol_values.h"
#include "runtime/text/format.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/composites/sl_record.h"
#include "script/values/sl_string.h"
#include "tests/sim/drive_memory.h"

namespace tav::sim {

namespace {

constexpr int64_t kNoDeviceValue = 0xFFFF;
constexpr std::string_view kFive("\x05\x00", 2);
constexpr char kVariables[] = "VariableArray";

// Directories of variables name their sections by UPID; they keep no value.
bool IsSection(const TSLRecord& record) {
  const std::string type = UpperCase(record.GetTypeName());
  return type == "DIRECTORY" || type == "CAPDIR" || type == "RADIODIR16" || type == "RADIODIRBIT";
}

// Calls provide with each record of the module description's array of that name whose value the
// drive keeps; a module without the array has none.
void ForEachKept(const TSLDictionary& module, const std::string& array,
                 const std::function<void(uint16_t, const TSLRecord&)>& provide) {
  if (!module.Exists(array)) return;
  const auto& records = As<TSLArray>(module.GetObjWithName(array));
  for (int32_t i = 0; i < records.GetCount(); ++i) {
    const auto& record = As<TSLRecord>(records.GetObjAtIndex(i));
    const int64_t device_upid = record.NameExists("DEVICE_UPID") ? record.GetInteger("DEVICE_UPID")
                                                                 : record.GetInteger("UPID");
    if (device_upid < kNoDeviceValue && (array != kVariables || !IsSection(record))) {
      provide(static_cast<uint16_t>(device_upid), record);
    }
  }
}

// The record's default as the drive sends it: a text as it stands, padded to its size when it
// has one; a number in the width that its type word ends with ("UInt16", "RadioDir32", ...) or
// else in 16 bits, but an "EnumDir32" in the 16 bits its parameter type reads; the value 5 for a
// type without a default.
std::string DefaultBytes(const TSLRecord& record) {
  if (!record.NameExists("DefValue")) return std::string(kFive);
  if (Is<TSLString>(record.GetObjWithName("DefValue"))) return record.GetString("DefValue");
  const std::string& type = record.GetTypeName();
  const int32_t width = type == "EnumDir32"     ? 2
                        : type.ends_with("32") ? 4
                        : type.ends_with("8")  ? 1
                                               : 2;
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
  ForEachKept(module, "ParameterArray", [&memory](uint16_t upid, const TSLRecord&) {
    memory.SetParameter(upid, std::string(kFive));
  });
}

void ProvideDefaults(DriveMemory& memory, const TSLDictionary& module) {
  ForEachKept(module, "ParameterArray", [&memory](uint16_t upid, const TSLRecord& record) {
    memory.SetParameter(upid, DefaultBytes(record));
  });
}

void ProvideVariables(DriveMemory& memory, const TSLDictionary& module) {
  ForEachKept(module, kVariables, [&memory](uint16_t upid, const TSLRecord& record) {
    if (!record.NameExists("MaxSize")) {
      memory.SetParameter(upid, DefaultBytes(record));
      return;
    }
    std::string text = record.NameExists("DefValue") ? DefaultBytes(record) : "";
    text.resize(static_cast<size_t>(record.GetInteger("MaxSize")), '\0');
    memory.SetParameter(upid, text);
  });
}

}  // namespace tav::sim
