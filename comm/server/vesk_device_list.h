#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "comm/server/vesk_device.h"

namespace tav {

class TPortDriver;

// The opened devices by handle. Handles count on and are never reused while the list lives; a
// closed device leaves nothing behind.
class TVeskDeviceList {
 public:
  TVeskDevice& Add(std::unique_ptr<TVeskDevice> device);  // the handle is the next one
  void Remove(TVeskDevice& device);                       // frees the device
  void RemoveAll();
  TVeskDevice* GetDevice(int64_t handle) const;            // none for a closed or unknown one
  TVeskDevice* FindDevice(const std::string& name) const;  // the first with exactly that name
  TVeskDevice* FindOpenedFrom(uint8_t domain) const;       // the first one opened from there
  int32_t Count() const { return static_cast<int32_t>(devices_.size()); }

  // The line of the port has gone: counts the loss and tells each device on the port.
  void LineLost(const TPortDriver& port);
  // The losses counted so far: a request taken at this count is not sent to a device whose line
  // went after it (TDeviceDriver::LostSince).
  uint64_t LineLosses() const { return line_losses_; }

 private:
  TVeskDevice* FindIf(const std::function<bool(const TVeskDevice&)>& matches) const;

  std::map<int32_t, std::unique_ptr<TVeskDevice>> devices_;
  int32_t next_handle_ = 0;
  uint64_t line_losses_ = 0;
};

}  // namespace tav
