#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "comm/server/vesk_device.h"

namespace tav {

// The opened devices by handle. A handle is the index of the device's slot; the slot of a closed
// device stays empty, so that a handle is never reused while the list lives.
class TVeskDeviceList {
 public:
  TVeskDevice& Add(std::unique_ptr<TVeskDevice> device);  // the handle is the next slot
  void Remove(TVeskDevice& device);                       // frees the device
  TVeskDevice* GetDevice(int64_t handle) const;            // none for an empty or unknown slot
  TVeskDevice* FindDevice(const std::string& name) const;  // the first with exactly that name
  int32_t SlotCount() const { return static_cast<int32_t>(slots_.size()); }

 private:
  std::vector<std::unique_ptr<TVeskDevice>> slots_;
};

}  // namespace tav
