#include "tests/sim/drive_trees.h"

#include "comm/server/protocol_values.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/composites/sl_record.h"
#include "tests/sim/drive_memory.h"

namespace tav::sim {

namespace {

constexpr int64_t kNoDeviceValue = 0xFFFF;

}  // namespace

std::string InfoNodeBytes(uint16_t type, uint16_t number, const std::string& name,
                          uint32_t start_address) {
  std::string data(140, '\0');
  data.replace(4, 2, Int64ToBytesLE(2, type));
  data.replace(10, 2, Int64ToBytesLE(2, number));
  data.replace(28, 4, Int64ToBytesLE(4, start_address));
  data.replace(74, name.size(), name);  // shorter than the node
  return data;
}

void ProvideParameters(DriveMemory& memory, const TSLDictionary& module) {
  const auto& records = As<TSLArray>(module.GetObjWithName("ParameterArray"));
  for (int32_t i = 0; i < records.GetCount(); ++i) {
    const int64_t device_upid =
        As<TSLRecord>(records.GetObjAtIndex(i)).GetInteger("DEVICE_UPID");
    if (device_upid < kNoDeviceValue) {
      memory.SetParameter(static_cast<uint16_t>(device_upid), std::string("\x05\x00", 2));
    }
  }
}

}  // namespace tav::sim
