#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "script/tasks/script_task_interface.h"
#include "script/tasks/script_task_manager.h"
#include "scripting/native/script_system.h"
#include "tests/device/vesk/vesk_service_fixture.h"
#include "tests/sim/drive_layout.h"

namespace tav::test {

// The script classes on the device side of VeskServiceFixture: scripts run as script tasks on its
// main scheduler and reach the device "BOX1" on the drive simulator.
class VeskScriptFixture : public testing::Test, public VeskServiceFixture, public TScriptSystem {
 protected:
  VeskScriptFixture();
  ~VeskScriptFixture() override;

  TDeviceManager& DeviceManager() const override { return *devices_; }
  TVeskServer& VeskServer() const override { return server_; }
  TCANManager& CANManager() const override;
  uint16_t EthDrivePort() const override { return 0; }

  // Logs "BOX1" in to a drive of the layout and forgets the requests of the login.
  void LoginTo(const sim::DriveLayout& layout);
  // A script task of the block text, started with the arguments pushed first.
  std::unique_ptr<TScriptTaskInterface> Start(const std::string& block_text,
                                              const std::vector<TSLObject*>& arguments = {});
  // Steps the scheduler until the task has ended, with time_out moving the clock on for a drive
  // that stays silent; the operand stack as script text, or "error: " and the task's error.
  std::string Finish(TScriptTaskInterface& task, bool time_out = false);
  std::string Run(const std::string& block_text, bool time_out = false) {
    return Finish(*Start(block_text), time_out);
  }
  // The value a script leaves on top, such as an object that several scripts share.
  TRef<TSLObject> Made(const std::string& block_text);
  // The drive's requests since the last call.
  std::vector<std::string> Sent();

 private:
  TDeviceManager* devices_ = &manager_;
  TVeskServer& server_ = line_.server;
  TScriptTaskManager tasks_;
};

}  // namespace tav::test
