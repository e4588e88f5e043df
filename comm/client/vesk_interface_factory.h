#pragma once

#include <memory>
#include <string>

#include "comm/client/vesk_interface.h"

namespace tav {

// Creates Vesk interfaces on the connection of a device, found by the device's name; an interface
// is freed by its owner.
class TVeskInterfaceFactory {
 public:
  virtual ~TVeskInterfaceFactory() = default;
  virtual std::unique_ptr<TVeskInterface> CreateInterface(const std::string& device_name) = 0;
};

// The factory that the start-up creates and registers, nullptr until then.
extern TVeskInterfaceFactory* VeskInterfaceFactory;

}  // namespace tav
