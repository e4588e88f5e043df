#pragma once

#include <cstdint>
#include <string>

#include "device/config/data_interface_registry.h"
#include "device/services/device_service.h"

namespace tav {

class TSLDictionary;

// What the services of a device need of its "ModuleService", which learns the drive's modules:
// its status says when they are known, its service variable "ProgramStartAddr" where the drive's
// program starts, it tells which services the drive's firmware supports, hands out the modules'
// definitions and keeps the data interfaces that the services register.
class TModuleServiceBase : public TDeviceService {
 public:
  using TDeviceService::TDeviceService;

  virtual bool IsServiceAvailable(const std::string& service_name) const = 0;

  // The drive's modules in order; the definition is nullptr for a module whose description file
  // is not loaded.
  virtual int32_t GetModuleCount() const = 0;
  virtual const TSLDictionary* GetModuleDefinition(int32_t index) const = 0;

  // The data interfaces that the device's services register for configuration files.
  TDataInterfaceRegistry& DataInterfaces() { return data_interfaces_; }

 private:
  TDataInterfaceRegistry data_interfaces_{"TModuleService"};
};

}  // namespace tav
