#pragma once

#include <string>
#include <vector>

#include "device/services/device_service.h"

namespace tav {
class TDeviceManager;
}

namespace tav::test {

// The service of the device tests, registered as "FakeService". Its configuration's "Behaviour"
// picks how it starts: "Sync" (Started in one step), "Busy" (Starting and busy until Finish),
// "Fail" (Error), "Stuck" (stays Starting, never busy), "NotAvailable", "Raise" (its Startup
// raises) or "Stopping" (a status no start expects). Every kind stops in one step. Each step call,
// the recovery of the connection and the freeing go into the log as "<name>.<operation>".
class TFakeService : public TDeviceService {
 public:
  TFakeService(TDevice& device, TSLNamedCollection& config, std::vector<std::string>& log);
  ~TFakeService() override { Log("Free"); }

  // Registers the class with manager as "FakeService".
  static void Register(TDeviceManager& manager, std::vector<std::string>& log);

  void Startup(bool& busy) override;
  void ShutDown(bool& busy) override;
  void Kill() override;
  void ChangeToOffline(bool& busy) override;
  void ConnectionRecovered() override;

  void Finish() { SetServiceStatus(ssStarted); }  // the end of a busy start
  void SetLevels(int32_t read, int32_t write) {
    SetReadLevel(read);
    SetWriteLevel(write);
  }

 protected:
  bool DoGetServiceVar(const std::string& name, std::string& value) const override;

 private:
  void Log(const std::string& operation) { log_.push_back(Name() + "." + operation); }

  std::string behaviour_;
  std::vector<std::string>& log_;
};

}  // namespace tav::test
