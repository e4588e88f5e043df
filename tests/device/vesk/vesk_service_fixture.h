#pragma once

#include <map>
#include <string>
#include <vector>

#include "device/devices/device.h"
#include "device/language/language_manager.h"
#include "device/language/vendor_data.h"
#include "device/vesk/basic_vesk_service.h"
#include "tests/comm/simulated_drive_line.h"
#include "tests/device/device_fixture.h"
#include "tests/support/manual_timer_clock.h"
#include "tests/support/messaging.h"

namespace tav::test {

// Devices with the connection "VeskService" on the real Vesk server, whose "COM1" leads to the
// drive simulator on a pseudo-terminal; the language table of tests/data/language/LanguageDef.csv
// and the vendor's texts, and the message boxes the connection shows. The timer clock stands
// still, so that no answer comes too late however slow the machine: a request that gets none
// times out only in a run that moves the clock on.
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
  // With time_out, each step moves the clock on by the server's reply time, for a drive that
  // leaves a request unanswered.
  bool Start(TDevice& device, bool time_out = false);
  // Create and Start; Started tells whether the start ended.
  TDevice& Login(const std::string& user, const std::string& password = "",
                 const std::map<std::string, std::string>& variables = {},
                 const std::string& profile = "VeskOnline");
  bool Started() const { return start_ended_; }
  // Steps the main scheduler until the device's run ends; false when it did not in time.
  bool ShutDown(TDevice& device, bool time_out = false);
  bool ChangeToOffline(TDevice& device, bool with_logout);
  TBasicVeskService& Vesk(TDevice& device) {
    return dynamic_cast<TBasicVeskService&>(device.GetService("VeskService"));
  }
  // The drive's requests, in hexadecimal, since the last call, once it has got at least count
  // of them (or has not within the time WaitForRequests gives): a request that gets no answer
  // may reach the drive only after its time-out.
  std::vector<std::string> TakeRequests(size_t count = 0);

  ManualTimerClock clock_;
  MessagingCreated messaging_;
  SimulatedDriveLine line_;  // the first plain message nodes
  std::vector<std::string> boxes_;
  TLanguageManager languages_;
  TVendorData vendor_;

 private:
  bool RunUntilCalledBack(const std::function<void(TDevice::TCallback)>& run, bool time_out);

  bool start_ended_ = false;
  size_t requests_taken_ = 0;
};

}  // namespace tav::test
