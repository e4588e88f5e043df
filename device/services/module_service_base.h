#pragma once

#include <string>

#include "device/services/device_service.h"

namespace tav {

// What the services of a device need of its "ModuleService", which learns the drive's modules:
// its status says when they are known, its service variable "ProgramStartAddr" where the drive's
// program starts, and it tells which services the drive's firmware supports.
class TModuleServiceBase : public TDeviceService {
 public:
  using TDeviceService::TDeviceService;

  virtual bool IsServiceAvailable(const std::string& service_name) const = 0;
};

}  // namespace tav
