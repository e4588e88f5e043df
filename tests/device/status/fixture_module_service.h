/*
 * Stands in for the module service in device tests: starting and stopping just set the service
 * status, and two public fields hold the answers a test chooses for availability and the program
 * start address.
 */
#pragma once

#include <cstdint>
#include <string>

#include "device/services/module_service_base.h"
#include "runtime/text/format.h"

namespace tav::test {

// The "ModuleService" of the device tests: started at once, and it tells what the test sets.
class TFixtureModuleService : public TModuleServiceBase {
 public:
  using TModuleServiceBase::TModuleServiceBase;

  void Startup(bool&) override { SetServiceStatus(ssStarted); }
  void ShutDown(bool&) override { SetServiceStatus(ssStopped); }
  void Kill() override { SetServiceStatus(ssStopped); }
  bool IsServiceAvailable(const std::string&) const override { return Available; }
  int32_t GetModuleCount() const override { return 0; }
  const TSLDictionary* GetModuleDefinition(int32_t) const override { return nullptr; }

  bool Available = true;
  std::string ProgramStartAddr;

 protected:
  bool DoGetServiceVar(const std::string& name, std::string& value) const override {
    // Any other name returns false and leaves value untouched, so a caller can tell an unknown
    // variable from an empty one.
    if (!SameText(name, "ProgramStartAddr")) return false;
    value = ProgramStartAddr;
    return true;
  }
};

}  // namespace tav::test
