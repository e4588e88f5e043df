/*
 * Runs the program against a simulated drive and gives tests the means to wait for it. Login
 * stores a callback that settles the window, waits for the device's services and only then runs
 * the test's check. Waiting goes through Await, which moves simulated time on until a condition
 * holds. The command helpers queue the dialog answers or count messages first, then execute the
 * action and wait for its result.
 */
#include "tests/app/forms/shipped_drive_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/config/configuration_transfer.h"
#include "data/modules/module_service.h"
#include "device/config/mod_check_form.h"
#include "device/services/device_service.h"
#include "device/status/status_service.h"
#include "runtime/msg_dlg_types.h"
#include "runtime/debug/debug_manager.h"
#include "tests/sim/drives/simulated_drive.h"
#include "tests/support/hex_text.h"
#include "ui/action_list.h"

namespace tav::test {

ShippedDriveFixture::ShippedDriveFixture(const std::string& program_folder)
    : TreeAppFormFixture({}, {}, program_folder, {"-NoAuto"}) {}

void ShippedDriveFixture::LoginThenWithServices(
    const std::function<void(TTreeAppForm&, TDevice&)>& check,
    const std::vector<std::string>& services) {
  ExpectLogin("SERVICE", sim::SimulatedDrive::kServicePassword);
  // The check and the service names are captured by value, so the stored callback does not depend
  // on the caller's arguments.
  after_login_ = [this, check, services](TTreeAppForm& window) {
    Settle(window);
    // A fatal failure inside a called function only leaves that function, so it is tested here
    // before the current device is dereferenced.
    if (testing::Test::HasFatalFailure()) return;
    TDevice& device = *window.CurrentDevice();
    ASSERT_TRUE(Await([&] { return AllStarted(device, services); }))
        << NotStarted(device, services);
    check(window, device);
  };
  Login(1, parameters_, [] {
    PrepareCOM3();
    DebugManager->SetDebugMode(true);
  });
}

bool ShippedDriveFixture::Await(const std::function<bool()>& done) {
  // The limit is in milliseconds: 10 * 60 * 1000 = 600000.
  return RunAdvancingWhileNoneAwaited(done, 600000);
}

// With {"StatusService"} a device in dsError passes once that service has started; with no names
// only dsStarted will do.
bool ShippedDriveFixture::AllStarted(const TDevice& device,
                                     const std::vector<std::string>& services) {
  // A service that the drive lacks fails the device's start, not the services named.
  const bool ended = device.State() == dsStarted || (!services.empty() && device.State() == dsError);
  return ended && NotStarted(device, services).empty();
}

// Goes by the services the device lists, so an empty result means that none of the awaited ones
// among them is still pending.
std::string ShippedDriveFixture::NotStarted(const TDevice& device,
                                            const std::vector<std::string>& services) {
  std::string names;
  for (int i = 0; i < device.GetServiceCount(); ++i) {
    const TDeviceService& service = device.GetServiceAtIndex(i);
    const std::string name = service.GetServiceVar("ServiceName");
    const bool awaited =
        services.empty() || std::find(services.begin(), services.end(), name) != services.end();
    if (awaited && service.GetServiceStatus() != ssStarted) names += name + " ";
  }
  return names;
}

bool ShippedDriveFixture::FirmwareRuns(const TDevice& device) {
  return Service<TStatusService>(device, "StatusService").FirmwareRunning();
}

void ShippedDriveFixture::TransferEveryItem(TAction& command, TDevice& device,
                                           const std::string& file,
                                           const std::vector<std::string>& messages) {
  run_.dialogs.ExpectFileDialog(file);
  run_.dialogs.ExpectModal("ModCheckForm", [](TForm& form) {
    dynamic_cast<TModCheckForm&>(form).Button1->Click();
  });
  for (size_t i = 0; i < messages.size(); ++i) {
    // Two messages are answered Yes, then OK; a single one gets just OK.
    run_.dialogs.ExpectMessage(messages[i], i + 1 < messages.size() ? mrYes : mrOk);
  }
  bool done = false;
  // Set before Execute, so that a transfer finishing early is still noticed.
  Service<TModuleService>(device, "ModuleService").Configuration().OnDone =
      [&done](TConfigurationTransfer&) { done = true; };
  // Update brings the action's enabled state up to date before it is tested.
  command.Update();
  ASSERT_TRUE(command.Enabled()) << command.Caption();
  command.Execute();
  EXPECT_TRUE(Await([&] { return done; })) << command.Caption();
}

void ShippedDriveFixture::RunToMessage(TAction& command, size_t count) {
  command.Update();
  ASSERT_TRUE(command.Enabled());
  // Counted before Execute, so messages from earlier steps do not end the wait: with 2 already
  // shown and count 1, it waits for the third.
  const size_t shown = run_.dialogs.Messages().size();
  command.Execute();
  ASSERT_TRUE(Await([&] { return run_.dialogs.Messages().size() >= shown + count; }));
}

std::vector<std::string> ShippedDriveFixture::FirmwareRequests(const sim::DriveModel& drive) {
  std::vector<std::string> codes;
  for (const std::string& request : drive.Requests()) {
    // The first byte of a request is its code. Requests starting with 0x21, 0x05 and 0x32 would
    // give "21" and "32".
    const std::string code = Hex(request.substr(0, 1));
    if (code == "21" || code == "22" || code == "32" || code == "37") codes.push_back(code);
  }
  return codes;
}

}  // namespace tav::test
