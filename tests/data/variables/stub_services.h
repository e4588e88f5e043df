#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/services/device_service.h"
#include "device/services/module_service_base.h"
#include "runtime/objects/ref_obj.h"
#include "script/composites/sl_dictionary.h"
#include "tests/comm/server_vesk_connection.h"

namespace tav {
class TDeviceManager;
}

namespace tav::test {

// Stand-ins for the connection and the module service of a drive. Each starts and stops in one
// step.

// "StubVeskService": a connection that is online once Open opened the port at the Vesk server.
class TStubVeskService : public TDeviceService, public ServerVeskConnection {
 public:
  TStubVeskService(TDevice& device, TSLNamedCollection& config);

  void Startup(bool& busy) override;
  void ShutDown(bool& busy) override;
  void Kill() override;

  // Steps the main scheduler until the server answers; true when the port opened.
  bool Open(const std::string& port);
};

// "StubModuleService": takes every service as available but those its configuration's
// "Unavailable" names; its modules are the definitions a test puts into Modules.
class TStubModuleService : public TModuleServiceBase {
 public:
  TStubModuleService(TDevice& device, TSLNamedCollection& config);

  void Startup(bool& busy) override;
  void ShutDown(bool& busy) override;
  void Kill() override;

  bool IsServiceAvailable(const std::string& service_name) const override;
  int32_t GetModuleCount() const override { return static_cast<int32_t>(Modules.size()); }
  const TSLDictionary* GetModuleDefinition(int32_t index) const override {
    return Modules.at(static_cast<size_t>(index)).Get();
  }

  std::vector<TRef<TSLDictionary>> Modules;

 private:
  std::vector<std::string> unavailable_;
};

// Registers both classes under their names.
void RegisterStubServices(TDeviceManager& manager);

}  // namespace tav::test
