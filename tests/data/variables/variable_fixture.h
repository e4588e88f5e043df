#pragma once

#include <gtest/gtest.h>

#include <string>

#include "comm/client/vesk_client.h"
#include "comm/server/vesk_server.h"
#include "data/parameters/parameter_manager.h"
#include "data/parameters/parameter_service.h"
#include "data/units/unit_manager.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_manager.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "script/storage/program_registry.h"
#include "tests/data/data_test_support.h"
#include "tests/support/debug_capture.h"
#include "tests/support/messaging.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav::test {

// Drives whose variable service starts beside stand-ins of the connection and the module service,
// a unit service that holds UUID 1 (Metric "mm", scale 0.001) and a parameter service that counts
// as started; values show in the Metric system. The variable manager has the integer classes,
// the parameter manager the parameter classes, the Vesk client its patterns; the Vesk server has
// no ports. The first drive, "BOX1" of user SERVICE, runs; its connection is not online.
class VariableFixture : public testing::Test {
 protected:
  VariableFixture();
  ~VariableFixture() override;

  // A device of the profile for the user, with its services, under the root.
  TDevice& Open(const std::string& profile, const std::string& user, const std::string& name);
  // Runs the device's start until it ends; false when it did not in time.
  bool Start(TDevice& device);
  TVariableService& Service(TDevice& device) const;
  TParameterService& Parameters() const;
  TVariableService& Service() const { return Service(device_); }
  TDirItem& UserDefined() const { return *Service().FindDir("User Defined"); }
  // A module section "Drive" of the running drive, made by the first call.
  TDirItem& DriveSection();

  // A variable of the type appended to a section, loaded from the definition's fields in script
  // text: "User Defined" for user-defined ones, the module section for device variables.
  TVarItem& AddUser(const std::string& type_name, const std::string& fields = "");
  TVarItem& AddDevice(const std::string& type_name, const std::string& fields);
  // Steps the main scheduler while a task is ready.
  void RunReady();
  // The warning and the error lines of the debug log, without their prefixes.
  std::vector<std::string> Warnings() const { return LinesAfter("[0001] ***WARNING: "); }
  std::vector<std::string> Errors() const { return LinesAfter("[0002] ***ERROR: "); }

  MessagingCreated messaging_;
  ScopedMainScheduler main_;  // the tasks go before it
  DebugCapture debug_;
  TVeskServer server_;  // the first plain message nodes
  TVeskClient vesk_client_;
  TDataStorage storage_;
  TUnitManager units_;
  TVariableManager variables_;
  TParameterManager parameters_;
  TProgramRegistry settings_;
  TDeviceManager manager_{settings_};
  TDevice& device_;

 private:
  TDevice& SetUpDevice();
  std::vector<std::string> LinesAfter(const std::string& prefix) const;
};

}  // namespace tav::test
