#include "tests/app/forms/sample_drive_fixture.h"

#include <gtest/gtest.h>

#include "device/services/device_service.h"
#include "device/status/status_service.h"
#include "runtime/debug/debug_manager.h"
#include "tests/sim/drives/simulated_drive.h"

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

}  // namespace tav::test
