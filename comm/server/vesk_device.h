#pragma once

#include <cstdint>
#include <string>

#include "comm/server/device_driver.h"

namespace tav {

// A device entry of the server, known by the port text it was opened under ("COM1", "CAN") and
// by its handle in the device list; it remembers the domain its opener's request came from.
class TVeskDevice : public TDeviceDriver {
 public:
  TVeskDevice(std::string name, TKxQueue& server_queue, int32_t channel, TPortDriver& port_driver)
      : TDeviceDriver(port_driver, server_queue, channel), name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  int32_t Handle() const { return handle_; }
  void SetHandle(int32_t handle) { handle_ = handle; }
  uint8_t OpenerDomain() const { return opener_domain_; }
  void SetOpenerDomain(uint8_t domain) { opener_domain_ = domain; }

 private:
  std::string name_;
  int32_t handle_ = -1;
  uint8_t opener_domain_ = 0;
};

}  // namespace tav
