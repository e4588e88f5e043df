#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/services/device_service.h"
#include "device/services/module_service_base.h"
#include "script/composites/sl_dictionary.h"
#include "tests/comm/fake_vesk_connection.h"

namespace tav::fuzz {

// Stand-ins of the services that the data services need, started in one step: a connection (online
// unless changed) and a module service that has every service and the module definitions given.
class TStartedService : public TDeviceService {
 public:
  using TDeviceService::TDeviceService;
  void Startup(bool&) override { SetServiceStatus(ssStarted); }
  void ShutDown(bool&) override { SetServiceStatus(ssStopped); }
  void Kill() override { SetServiceStatus(ssStopped); }
};

class TConnection : public TStartedService, public test::FakeVeskConnection {
 public:
  using TStartedService::TStartedService;
};

class TModules : public TModuleServiceBase {
 public:
  using TModuleServiceBase::TModuleServiceBase;
  void Startup(bool&) override { SetServiceStatus(ssStarted); }
  void ShutDown(bool&) override { SetServiceStatus(ssStopped); }
  void Kill() override { SetServiceStatus(ssStopped); }
  bool IsServiceAvailable(const std::string&) const override { return true; }
  int32_t GetModuleCount() const override { return static_cast<int32_t>(modules.size()); }
  const TSLDictionary* GetModuleDefinition(int32_t index) const override {
    return modules.at(static_cast<size_t>(index));
  }

  std::vector<const TSLDictionary*> modules;
};

}  // namespace tav::fuzz
