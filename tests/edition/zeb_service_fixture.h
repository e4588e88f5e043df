#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/variables/variable_manager.h"
#include "data/variables/variable_service.h"
#include "device/services/service_client.h"
#include "edition/configurator/zeb_configurator_service.h"
#include "tests/data/modules/module_service_fixture.h"
#include "tests/sim/drive_edition_table.h"

namespace tav::test {

// The edition drive on the simulator: the profile "ZebDrive" with the module, connection,
// status, unit, parameter, variable and configurator services, the trees "Zeb_C1_V1S0" and
// "DrvMc_T1_V1" at their defaults (controller type 1089: 255 entries; the actuator configured;
// homed in main state 8), its command table behind custom command 148, and a client that stands
// for the window and notes the change bits of every update.
class ZebServiceFixture : public ModuleServiceFixture {
 protected:
  ZebServiceFixture();
  ~ZebServiceFixture() override;

  // Opens the drive (its firmware running unless status_word says otherwise); the window's
  // client connects once it has started.
  TDevice& OpenZeb(const std::string& profile = "ZebDrive", uint16_t status_word = 0xC000);
  static TZebConfiguratorService& Zeb(TDevice& device) {
    return dynamic_cast<TZebConfiguratorService&>(device.GetService("ZebConfiguratorService"));
  }
  // Steps until the service has nothing to do and no update waits.
  bool Settle(TDevice& device);
  // The requests of command 148 since the last call, without the code, in hexadecimal.
  std::vector<std::string> TableRequests();
  // Every request since the last call, in hexadecimal.
  std::vector<std::string> AllRequests();
  // A live variable's bytes on the drive.
  void SetVariable(uint16_t key, int64_t value, int width = 2);

  sim::DriveEditionTable table_;
  TVariableManager variables_;
  TServiceClient window_;
  std::vector<uint8_t> updates_;  // the change bits the window read, one per update

 private:
  size_t requests_seen_ = 0;
};

}  // namespace tav::test
