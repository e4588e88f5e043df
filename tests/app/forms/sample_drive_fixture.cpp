#include "tests/app/forms/sample_drive_fixture.h"

#include <gtest/gtest.h>

#include "data/config/configuration_transfer.h"
#include "data/modules/module_service.h"
#include "device/config/mod_check_form.h"
#include "device/services/device_service.h"
#include "device/status/status_service.h"
#include "runtime/msg_dlg_types.h"
#include "runtime/debug/debug_manager.h"
#include "tests/sim/drives/simulated_drive.h"
#include "ui/action_list.h"

namespace tav::test {

SampleDriveFixture::SampleDriveFixture(const std::string& program_folder)
    : TreeAppFormFixture({}, {}, program_folder, {"-NoAuto"}),
      sample_(drive_, program_folder + "Firmware", [this] { return clock_.Now(); }) {
  drive_.Scope().OnEvent = [this](const std::string& telegram) {
    line_.WriteRaw(sim::PtyTransport::Frame(telegram));
  };
}

SampleDriveFixture::~SampleDriveFixture() { drive_.Scope().OnEvent = nullptr; }

void SampleDriveFixture::LoginThenWithServices(
    const std::function<void(TTreeAppForm&, TDevice&)>& check) {
  ExpectLogin("SERVICE", sim::SimulatedDrive::kServicePassword);
  after_login_ = [this, check](TTreeAppForm& window) {
    Settle(window);
    if (testing::Test::HasFatalFailure()) return;
    TDevice& device = *window.CurrentDevice();
    ASSERT_TRUE(Await([&] { return AllStarted(device); })) << NotStarted(device);
    check(window, device);
  };
  Login(1, parameters_, [] {
    PrepareCOM3();
    DebugManager->SetDebugMode(true);
  });
}

bool SampleDriveFixture::Await(const std::function<bool()>& done) {
  return RunAdvancingWhileNoneAwaited(done, 600000);
}

bool SampleDriveFixture::AllStarted(const TDevice& device) {
  return device.State() == dsStarted && NotStarted(device).empty();
}

std::string SampleDriveFixture::NotStarted(const TDevice& device) {
  std::string names;
  for (int i = 0; i < device.GetServiceCount(); ++i) {
    const TDeviceService& service = device.GetServiceAtIndex(i);
    if (service.GetServiceStatus() != ssStarted) names += service.GetServiceVar("ServiceName") + " ";
  }
  return names;
}

bool SampleDriveFixture::FirmwareRuns(const TDevice& device) {
  return Service<TStatusService>(device, "StatusService").FirmwareRunning();
}

void SampleDriveFixture::TransferEveryItem(TAction& command, TDevice& device,
                                           const std::string& file,
                                           const std::vector<std::string>& messages) {
  run_.dialogs.ExpectFileDialog(file);
  run_.dialogs.ExpectModal("ModCheckForm", [](TForm& form) {
    dynamic_cast<TModCheckForm&>(form).Button1->Click();
  });
  for (size_t i = 0; i < messages.size(); ++i) {
    run_.dialogs.ExpectMessage(messages[i], i + 1 < messages.size() ? mrYes : mrOk);
  }
  bool done = false;
  Service<TModuleService>(device, "ModuleService").Configuration().OnDone =
      [&done](TConfigurationTransfer&) { done = true; };
  command.Update();
  ASSERT_TRUE(command.Enabled()) << command.Caption();
  command.Execute();
  EXPECT_TRUE(Await([&] { return done; })) << command.Caption();
}

}  // namespace tav::test
