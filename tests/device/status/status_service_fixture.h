#pragma once

#include <functional>
#include <string>
#include <vector>

#include "device/status/status_service.h"
#include "script/tasks/script_task_manager.h"
#include "tests/device/status/fixture_module_service.h"
#include "tests/device/vesk/vesk_service_fixture.h"

namespace tav::test {

// Devices with the fixture "ModuleService", the connection and the status service on the real
// Vesk server, whose "COM1" leads to the drive simulator. The timer clock moves on by a poll
// period only while the status service runs and no request waits for its reply, so that its
// next poll comes and no answer times out however slow the machine. Scripts load from
// tests/data/program/, the program folder of the tests.
class StatusServiceFixture : public VeskServiceFixture {
 protected:
  // The "ModuleService" is the fixture's unless another class is given.
  explicit StatusServiceFixture(
      TDeviceServiceClass module_service = ServiceClassOf<TFixtureModuleService>());
  ~StatusServiceFixture();

  // A device of the profile with its services, logged in as GUEST, not started yet.
  TDevice& Create(const std::string& profile = "Status");
  // Create and Start, with the drive's status words set first; Opened tells whether the start
  // ended.
  TDevice& Open(uint16_t status_word, const std::string& profile = "Status");
  bool Opened() const { return opened_; }
  TStatusService& Status(TDevice& device) {
    return dynamic_cast<TStatusService&>(device.GetService("StatusService"));
  }
  TFixtureModuleService& Module(TDevice& device) {
    return dynamic_cast<TFixtureModuleService&>(device.GetService("ModuleService"));
  }
  // Steps the main scheduler until done() holds; false when it does not in time. With time_out
  // the clock also moves on while the drive has had every request sent and left the last
  // unanswered, of whichever service, so that this one times out.
  bool PumpUntil(const std::function<bool()>& done, bool time_out = false);
  // Steps the main scheduler until the status service has polled count more times.
  bool Polls(TDevice& device, int count);
  void SetWords(uint16_t status_word, uint16_t identity = 0x2A) {
    line_.drive.Memory().SetStatusWords({status_word, identity, 2, 3});
  }
  // Scripts load from the folder from now on; call it before a device is created.
  void UseProgramFolder(const std::string& folder);
  // The lines of the debug log with the prefix, without it.
  std::vector<std::string> LinesOf(const std::string& prefix) const;

 private:
  TScriptTaskManager script_tasks_;
  TStatusService* status_ = nullptr;  // of the device created last
  bool opened_ = false;
};

}  // namespace tav::test
