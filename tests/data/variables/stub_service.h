#pragma once

#include <string>
#include <vector>

#include "device/services/module_service_base.h"

namespace tav::test {

// A stand-in for the services that the variable service needs, registered as "StubService": it
// starts and stops in one step, and as a module service it takes every service as available but
// those its configuration's "Unavailable" names.
class TStubService : public TModuleServiceBase {
 public:
  TStubService(TDevice& device, TSLNamedCollection& config);

  void Startup(bool& busy) override;
  void ShutDown(bool& busy) override;
  void Kill() override;

  bool IsServiceAvailable(const std::string& service_name) const override;

 private:
  std::vector<std::string> unavailable_;
};

}  // namespace tav::test
