/*
 * Acts as a device service that starts in the way its configuration asks and writes the calls it
 * gets into a shared log. The factory registered with the manager makes the services, their step
 * methods log and set a status, and tests read the order of calls from the log and the outcome
 * from the status.
 */
#include "tests/device/fake_service.h"

#include <memory>

#include "device/devices/device_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav::test {

TFakeService::TFakeService(TDevice& device, TSLNamedCollection& config,
                           std::vector<std::string>& log)
    : TDeviceService(device, config), behaviour_(config.GetString("Behaviour")), log_(log) {}

void TFakeService::Register(TDeviceManager& manager, std::vector<std::string>& log) {
  // Captured by reference: the log has to outlive the factory and the services, whose destructor
  // still writes to it.
  manager.RegisterDeviceService("FakeService", [&log](TDevice& device, TSLNamedCollection& config) {
    return std::make_unique<TFakeService>(device, config, log);
  });
}

void TFakeService::Startup(bool& busy) {
  Log("Startup");
  if (behaviour_ == "Sync") {
    SetServiceStatus(ssStarted);
  } else if (behaviour_ == "Busy") {
    // Set from Stopped alone, so that a call after Finish does not turn Started back into
    // Starting.
    if (GetServiceStatus() == ssStopped) SetServiceStatus(ssStarting);
    busy = true;
  } else if (behaviour_ == "Fail") {
    SetServiceStatus(ssError);
  } else if (behaviour_ == "Stuck") {
    SetServiceStatus(ssStarting);
  } else if (behaviour_ == "NotAvailable") {
    SetServiceStatus(ssNotAvailable);
  } else if (behaviour_ == "Raise") {
    throw Exception("TFakeService.Startup: out of order");
  } else if (behaviour_ == "Stopping") {
    SetServiceStatus(ssStopping);
  }
}

void TFakeService::ShutDown(bool&) {
  Log("ShutDown");
  SetServiceStatus(ssStopped);
}

void TFakeService::Kill() {
  Log("Kill");
  SetServiceStatus(ssStopped);
}

void TFakeService::ChangeToOffline(bool&) { Log("ChangeToOffline"); }

void TFakeService::ConnectionRecovered() { Log("ConnectionRecovered"); }

bool TFakeService::DoGetServiceVar(const std::string& name, std::string& value) const {
  if (!SameText(name, "Behaviour")) return false;
  value = behaviour_;
  return true;
}

}  // namespace tav::test
