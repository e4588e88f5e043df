/*
 * Gives tests a connection and a module service whose start and stop finish within the call. Once
 * the two classes are registered by name with a device manager, configurations can name them.
 * Starting the connection does not open its port: that takes a call of Open.
 */
#include "tests/data/variables/stub_services.h"

#include <algorithm>

#include "device/devices/device_manager.h"
#include "script/composites/sl_array.h"

namespace tav::test {

TStubVeskService::TStubVeskService(TDevice& device, TSLNamedCollection& config)
    : TDeviceService(device, config) {
  online = false;
}

void TStubVeskService::Startup(bool&) { SetServiceStatus(ssStarted); }

void TStubVeskService::ShutDown(bool&) { SetServiceStatus(ssStopped); }

void TStubVeskService::Kill() { SetServiceStatus(ssStopped); }

bool TStubVeskService::Open(const std::string& port) {
  // The flag follows the latest attempt, so a reply that does not begin with OK also takes an
  // online connection offline.
  online = ServerVeskConnection::Open(port).starts_with("OK");
  return online;
}

TStubModuleService::TStubModuleService(TDevice& device, TSLNamedCollection& config)
    : TModuleServiceBase(device, config) {
  if (!config.Exists("Unavailable")) return;
  const auto& names = As<TSLArray>(config.GetObjWithName("Unavailable"));
  for (int32_t i = 0; i < names.GetCount(); ++i) unavailable_.push_back(names.GetString(i));
}

void TStubModuleService::Startup(bool&) { SetServiceStatus(ssStarted); }

void TStubModuleService::ShutDown(bool&) { SetServiceStatus(ssStopped); }

void TStubModuleService::Kill() { SetServiceStatus(ssStopped); }

bool TStubModuleService::IsServiceAvailable(const std::string& service_name) const {
  // The comparison is exact: a name in another case than the configured one counts as available.
  return std::find(unavailable_.begin(), unavailable_.end(), service_name) == unavailable_.end();
}

void RegisterStubServices(TDeviceManager& manager) {
  manager.RegisterDeviceService("StubVeskService", ServiceClassOf<TStubVeskService>());
  manager.RegisterDeviceService("StubModuleService", ServiceClassOf<TStubModuleService>());
}

}  // namespace tav::test
