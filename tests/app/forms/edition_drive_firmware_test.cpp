// The sample drive's firmware offered to a drive it is not for: the edition's drive, which
// drive_sim --edition serves, logged in to from the device tree window of the program as it
// ships, alone and beside the sample drive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "device/devices/device_manager.h"
#include "device/status/status_service.h"
#include "runtime/msg_dlg_types.h"
#include "script/paths/program_path.h"
#include "tests/app/forms/shipped_drive_fixture.h"
#include "tests/sim/drive_edition_table.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/drives/sample_drive.h"
#include "tests/sim/drives/simulated_drive.h"
#include "tests/sim/drives/simulated_edition_drive.h"
#include "tests/sim/pty_transport.h"
#include "ui/action_list.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

const std::string kInstallScript = "Firmware/InstallSampleS1_1.4r3.sct";
// What the installation script asks of a drive and needs to install on it; the device tree
// window's profile has more, which the edition's drive does not support.
const std::vector<std::string> kInstallationServices = {"VeskService", "StatusService",
                                                        "ModuleService", "ParameterService"};

// The edition's drive on "COM3".
class EditionDriveFirmwareTest : public testing::Test, public test::ShippedDriveFixture {
 protected:
  static std::string Shipped(const std::string& path) {
    return ProgramPath(test::TProgramRun::ShippedProgramFolder() + path);
  }

  sim::DriveEditionTable table_;
  sim::SimulatedEditionDrive edition_{drive_, table_,
                                      test::TProgramRun::ShippedProgramFolder() + "Firmware",
                                      [this] { return clock_.Now(); }};
};

// The installation script, run in its folder, names the drive it found and the drive its image is
// for, and stops and writes nothing: the drive's firmware runs on.
TEST_F(EditionDriveFirmwareTest, TheSampleDrivesInstallationScriptRefusesTheDrive) {
  LoginThenWithServices([this](TTreeAppForm& window, TDevice& device) {
    run_.dialogs.ExpectFileDialog(Shipped(kInstallScript));
    run_.dialogs.ExpectMessage(
        "The firmware SampleS1_1.4r3.h86 is for a drive of the device type S1 with the "
        "operating-system tree SampleOsS1 (any version); the drive online is " +
            device.DescriptiveName() +
            ", of no device type, naming no operating-system tree. Nothing was stopped or "
            "written.",
        mrOk);
    RunToMessage(*window.AcRunScript);
    EXPECT_EQ(FirmwareRequests(), std::vector<std::string>{});
    EXPECT_TRUE(FirmwareRuns(device));
  }, kInstallationServices);
}

// Controller > Download > Software ... with the sample drive's image asks first, naming the
// edition's drive, which reports no device type: the image may not be for it, and No, the
// question's default, leaves it as it was, its firmware running.
TEST_F(EditionDriveFirmwareTest, SoftwareAsksAndNoLeavesTheDriveRunning) {
  LoginThenWithServices([this](TTreeAppForm& window, TDevice& device) {
    run_.dialogs.ExpectFileDialog(Shipped("Firmware/SampleS1_1.4r3.h86"));
    run_.dialogs.ExpectMessage("Install SampleS1_1.4r3.h86 on " + device.DescriptiveName() +
                                   "?\rThe drive does not report its device type: the image may "
                                   "not be for it.",
                               mrNo);
    run_.dialogs.ExpectMessage("SampleS1_1.4r3.h86 is not installed on " +
                                   device.DescriptiveName() +
                                   ", which does not report its device type.",
                               mrOk);
    RunToMessage(*window.SetupAct, 2);
    EXPECT_EQ(run_.dialogs.MessageDefaults().front(), mbNo);
    const TStatusService& status = Service<TStatusService>(device, "StatusService");
    ASSERT_TRUE(Await([&] { return status.PollState() == TStatusService::plIdle; }));
    EXPECT_EQ(FirmwareRequests(), std::vector<std::string>{});
    EXPECT_TRUE(FirmwareRuns(device));
  }, kInstallationServices);
}

// The sample drive on "COM4" beside the edition's drive.
class TwoDrivesFirmwareTest : public EditionDriveFirmwareTest {
 protected:
  TwoDrivesFirmwareTest() {
    WriteViewConfig("/COM3 '" + line_.DevicePath() + "' /COM4 '" + sample_line_.DevicePath() +
                    "'");
  }

  sim::DriveModel sample_drive_;
  sim::SampleDrive sample_{sample_drive_, test::TProgramRun::ShippedProgramFolder() + "Firmware",
                           [this] { return clock_.Now(); }};
  sim::PtyTransport sample_line_{sample_drive_};
};

// Of the two drives online only the one the image is for is offered, and it alone takes the image.
TEST_F(TwoDrivesFirmwareTest, OnlyTheDriveTheImageIsForIsOffered) {
  ExpectLogin("SERVICE", sim::SimulatedDrive::kServicePassword);
  ExpectLogin("SERVICE", sim::SimulatedDrive::kServicePassword, 4);
  after_login_ = [this](TTreeAppForm& window) {
    const TDeviceManager& devices = MainForm->System().DeviceManager();
    ASSERT_TRUE(Await([&] {
      return devices.GetDeviceCount() == 2 &&
             AllStarted(devices.GetDeviceAtIndex(0), kInstallationServices) &&
             AllStarted(devices.GetDeviceAtIndex(1));
    }));
    run_.dialogs.ExpectFileDialog(Shipped(kInstallScript));
    run_.dialogs.ExpectMessage("Install firmware 1.4 r3 on Simulated drive on COM4?", mrYes);
    run_.dialogs.ExpectMessage(
        "The firmware SampleS1_1.4r3.h86 is installed; the drive restarts with it.", mrOk);
    window.AcRunScript->Execute();
    ASSERT_TRUE(Await([this] { return run_.dialogs.Messages().size() == 2; }));
    EXPECT_EQ(FirmwareRequests(), std::vector<std::string>{});
    const std::vector<std::string> installed = FirmwareRequests(sample_drive_);
    ASSERT_GE(installed.size(), 3u);
    EXPECT_EQ(installed.front(), "21");
    EXPECT_EQ(installed.back(), "22");
  };
  Login(2, parameters_, [] {
    PrepareCOM3();
    PreparePort("COM4");
  });
}

}  // namespace
}  // namespace tav
