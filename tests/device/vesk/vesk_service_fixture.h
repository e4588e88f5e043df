#pragma once

#include <map>
#include <string>
#include <vector>

#include "device/devices/device.h"
#include "device/vesk/basic_vesk_service.h"
#include "tests/comm/simulated_drive_line.h"
#include "tests/device/device_fixture.h"
#include "tests/support/messaging.h"

namespace tav::test {

// Devices with the connection "VeskService" on the real Vesk server, whose "COM1" leads to the
// drive simulator on a pseudo-terminal; the texts of the connection's messages, and the message
// boxes it shows.
class VeskServiceFixture : public DeviceFixture {
 protected:
  VeskServiceFixture();
  ~VeskServiceFixture();

  // A device of the profile on "COM1" for the user with the typed password and the further
  // device variables given, with its services.
  TDevice& Create(const std::string& user, const std::string& password = "",
                  const std::map<std::string, std::string>& variables = {},
                  const std::string& profile = "VeskOnline");
  // Steps the main scheduler until the device's start has ended; false when it did not in time.
  bool Start(TDevice& device);
  // Create and Start; Started tells whether the start ended.
  TDevice& Login(const std::string& user, const std::string& password = "",
                 const std::map<std::string, std::string>& variables = {},
                 const std::string& profile = "VeskOnline");
  bool Started() const { return start_ended_; }
  // Steps the main scheduler until the device's run ends; false when it did not in time.
  bool ShutDown(TDevice& device);
  bool ChangeToOffline(TDevice& device, bool with_logout);
  TBasicVeskService& Vesk(TDevice& device) {
    return dynamic_cast<TBasicVeskService&>(device.GetService("VeskService"));
  }
  // The drive's requests, in hexadecimal, since the last call.
  std::vector<std::string> TakeRequests();

  MessagingCreated messaging_;
  SimulatedDriveLine line_;  // the first plain message nodes
  std::vector<std::string> boxes_;

 private:
  bool RunUntilCalledBack(const std::function<void(TDevice::TCallback)>& run);

  bool start_ended_ = false;
  size_t requests_taken_ = 0;
};

}  // namespace tav::test
