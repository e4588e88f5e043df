/*
 * Sets up a device manager for the tests and runs its tasks by hand. The settings are loaded
 * first, since the manager is built on their registry; Open then creates a device, hangs its item
 * under the root and creates its services, and RunReady steps whatever that made ready. History
 * and Errors read back what was logged.
 */
#include "tests/device/device_fixture.h"

#include "device/model/model_item.h"
#include "runtime/debug/debug_history.h"
#include "runtime/tasks/kx_timer.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/support/build_paths.h"

namespace tav::test {

TDeviceSettings::TDeviceSettings() {
  CreateStorageManager(ProgramPath(kTestDataFolder));
  registry.Load(ProgramPath(std::string(kTestDataFolder) + "/device/settings.stx"));
}

TDeviceSettings::~TDeviceSettings() {
  delete StorageManager;
  StorageManager = nullptr;
}

DeviceFixture::DeviceFixture() {
  TFakeService::Register(manager_, log_);
  TimerQueue();  // its creation is written to the history, which starts empty for the test
  ClearDebugHistory();
}

TDevice& DeviceFixture::Open(const std::string& profile, const std::string& name) {
  TDevice& device = manager_.CreateDevice(name, profile);
  manager_.Model().Root().AddChild(device.ModelItem());
  device.CreateServices();
  return device;
}

int DeviceFixture::RunReady() {
  int steps = 0;
  // The limit ends the loop when a task keeps making itself ready; the result is then 1000.
  for (; main_.Scheduler().ReadyCount() > 0 && steps < 1000; ++steps) main_.Scheduler().RunStep();
  return steps;
}

std::vector<std::string> DeviceFixture::History() const {
  std::vector<std::string> lines = GetDebugHistory();
  // The history comes newest first and is turned round here.
  return {lines.rbegin(), lines.rend()};
}

std::vector<std::string> DeviceFixture::Errors() const {
  const std::string prefix = "[0002] ***ERROR: ";
  std::vector<std::string> errors;
  for (const std::string& line : debug_.Lines()) {
    if (line.starts_with(prefix)) errors.push_back(line.substr(prefix.size()));
  }
  return errors;
}

}  // namespace tav::test
