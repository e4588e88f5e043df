/*
 * Finishes a start or stop within the call by setting the status directly, and answers
 * availability from a list of names read once, at construction.
 */
#include "tests/data/variables/stub_service.h"

#include <algorithm>

#include "script/composites/sl_array.h"
#include "script/composites/sl_named_collection.h"

namespace tav::test {

TStubService::TStubService(TDevice& device, TSLNamedCollection& config)
    : TModuleServiceBase(device, config) {
  // Without this entry the list stays empty and every service counts as available.
  if (!config.Exists("Unavailable")) return;
  const auto& names = As<TSLArray>(config.GetObjWithName("Unavailable"));
  for (int32_t i = 0; i < names.GetCount(); ++i) unavailable_.push_back(names.GetString(i));
}

void TStubService::Startup(bool&) { SetServiceStatus(ssStarted); }

void TStubService::ShutDown(bool&) { SetServiceStatus(ssStopped); }

void TStubService::Kill() { SetServiceStatus(ssStopped); }

bool TStubService::IsServiceAvailable(const std::string& service_name) const {
  return std::find(unavailable_.begin(), unavailable_.end(), service_name) == unavailable_.end();
}

}  // namespace tav::test
