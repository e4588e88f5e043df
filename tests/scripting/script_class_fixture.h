#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "comm/can/can_manager.h"
#include "comm/serial/comm_port_manager.h"
#include "script/storage/storage_manager.h"
#include "script/tasks/script_task_manager.h"
#include "scripting/native/script_system.h"
#include "tests/support/debug_capture.h"
#include "ui/application.h"

namespace tav::test {

// The program's script classes without the device side of the program: script tasks on the main
// scheduler of an application of the null back end, the classes announced, the serial port
// manager, and as the system a CAN manager (on whatever adapter back end is installed) and the
// drives' UDP port. A class that needs the device manager or the Vesk server raises.
class ScriptClassFixture : public ::testing::Test, public TScriptSystem {
 protected:
  ScriptClassFixture();
  ~ScriptClassFixture() override;

  TDeviceManager& DeviceManager() const override;
  TVeskServer& VeskServer() const override;
  TCANManager& CANManager() const override { return *can_manager_; }
  uint16_t EthDrivePort() const override { return eth_drive_port_; }

  DebugCapture debug_;
  TApplication application_;
  TStorageManager storage_;
  TScriptTaskManager tasks_;
  TCommPortManager ports_;
  std::unique_ptr<TCANManager> can_manager_ = std::make_unique<TCANManager>();
  uint16_t eth_drive_port_ = 0;
};

}  // namespace tav::test
