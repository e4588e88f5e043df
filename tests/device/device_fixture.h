#pragma once

#include <string>
#include <vector>

#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "script/storage/program_registry.h"
#include "tests/device/fake_service.h"
#include "tests/support/debug_capture.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav::test {

// The program settings of tests/data/device/settings.stx, read through the storage manager.
class TDeviceSettings {
 public:
  TDeviceSettings();
  ~TDeviceSettings();
  TDeviceSettings(const TDeviceSettings&) = delete;
  TDeviceSettings& operator=(const TDeviceSettings&) = delete;

  TProgramRegistry registry;
};

// A device manager with the fake service on a main scheduler that the test steps itself.
class DeviceFixture {
 protected:
  DeviceFixture();

  // A device of the profile with its services, under the root.
  TDevice& Open(const std::string& profile, const std::string& name = "BOX1");
  // Steps the main scheduler while a task is ready; the number of steps taken.
  int RunReady();
  TFakeService& Fake(TDevice& device, const std::string& name) {
    return dynamic_cast<TFakeService&>(device.GetService(name));
  }
  // The history lines written since the fixture began, oldest first.
  std::vector<std::string> History() const;
  // The error lines of the debug log, without their prefix.
  std::vector<std::string> Errors() const;

  ScopedMainScheduler main_;  // first: the tasks go before it
  DebugCapture debug_;
  TDeviceSettings settings_;
  std::vector<std::string> log_;  // the fake services' steps
  TDeviceManager manager_{settings_.registry};
};

}  // namespace tav::test
