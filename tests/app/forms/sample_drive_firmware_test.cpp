// Firmware installation on the sample drive as the user gets it: the program folder ships the
// drive's firmware image and an installation script for it, and the drive's description gives
// the size of its flash.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "runtime/msg_dlg_types.h"
#include "script/paths/program_path.h"
#include "tests/app/forms/sample_drive_fixture.h"
#include "tests/sim/firmware_image.h"
#include "ui/action_list.h"

namespace tav {
namespace {

constexpr uint32_t kSampleFlashBase = 0x80000;
constexpr uint32_t kSampleFlashEnd = kSampleFlashBase + 2097152;
constexpr char kInstalled[] =
    "The firmware SampleS1_1.4r3.h86 is installed; the drive restarts with it.";

class SampleDriveFirmwareTest : public testing::Test, public test::SampleDriveFixture {
 protected:
  static std::string Shipped(const std::string& path) {
    return ProgramPath(test::TProgramRun::ShippedProgramFolder() + path);
  }
  // The name of the firmware image that lies whole at the flash base, none without one.
  std::optional<std::string> FlashedFirmware() {
    const std::string header = drive_.Memory().Flash(kSampleFlashBase, sim::FirmwareImage::kHeaderSize);
    const std::optional<uint32_t> body = sim::FirmwareImage::BodyLength(header);
    if (!body) return std::nullopt;
    std::string name = sim::FirmwareImage::NameOfWhole(
                           drive_.Memory().Flash(kSampleFlashBase, sim::FirmwareImage::kHeaderSize + *body))
                           .value_or("");
    name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
    return name;
  }
};

// Controller > Download > Software ... with the shipped image, and File > Install Firmware ...
// with the shipped script: either writes the image whole, and the drive boots it and runs.
struct Installation {
  const char* name;
  TAction* TTreeAppForm::*command;
  const char* file;
};

class SampleDriveInstallationTest : public SampleDriveFirmwareTest,
                                    public testing::WithParamInterface<Installation> {};

INSTANTIATE_TEST_SUITE_P(
    Commands, SampleDriveInstallationTest,
    testing::Values(Installation{"Software", &TTreeAppForm::SetupAct, "Firmware/SampleS1_1.4r3.h86"},
                    Installation{"InstallFirmware", &TTreeAppForm::AcRunScript,
                                 "Firmware/InstallSampleS1_1.4r3.sct"}),
    [](const auto& installation) { return std::string(installation.param.name); });

TEST_P(SampleDriveInstallationTest, TheDriveBootsTheShippedImageAndRuns) {
  LoginThenWithServices([this](TTreeAppForm& window, TDevice& device) {
    ASSERT_EQ(FlashedFirmware(), std::nullopt);
    run_.dialogs.ExpectFileDialog(Shipped(GetParam().file));
    run_.dialogs.ExpectMessage(kInstalled, mrOk);
    RunToMessage(*(window.*GetParam().command));
    EXPECT_EQ(FlashedFirmware(), "SampleOS 1.4");
    const std::vector<std::string> requests = FirmwareRequests();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests.front(), "21");
    EXPECT_EQ(requests.back(), "22");
    EXPECT_TRUE(Await([&] { return FirmwareRuns(device); }));
  });
}

// Controller > Download > Software ... opens where the program ships its firmware: the image
// taken there by its bare name is installed.
TEST_F(SampleDriveFirmwareTest, SoftwareOpensInTheProgramFoldersFirmware) {
  LoginThenWithServices([this](TTreeAppForm& window, TDevice& device) {
    run_.dialogs.ExpectFileDialog("SampleS1_1.4r3.h86");
    run_.dialogs.ExpectMessage(kInstalled, mrOk);
    RunToMessage(*window.SetupAct);
    ASSERT_EQ(run_.dialogs.FileDialogFolders().size(), 1u);
    EXPECT_TRUE(std::filesystem::equivalent(LinuxPath(run_.dialogs.FileDialogFolders()[0]),
                                            LinuxPath(Shipped("Firmware"))));
    EXPECT_EQ(FlashedFirmware(), "SampleOS 1.4");
    EXPECT_TRUE(Await([&] { return FirmwareRuns(device); }));
  });
}

TEST_F(SampleDriveFirmwareTest, TheInstallationScriptStartedOnItsOwnSaysWhatItNeeds) {
  LoginThenWithServices([this](TTreeAppForm& window, TDevice& device) {
    run_.dialogs.ExpectFileDialog(Shipped("PackInst/Load.sct"));
    run_.dialogs.ExpectMessage(
        "Load.sct needs a drive and a firmware file, which Controller > Download > Software ... "
        "gives it",
        mrOk);
    RunToMessage(*window.AcRunScript);
    EXPECT_EQ(FirmwareRequests(), std::vector<std::string>{});
    EXPECT_TRUE(FirmwareRuns(device));
  });
}

TEST_F(SampleDriveFirmwareTest, TheShippedScriptWithoutADriveSaysWhatItNeeds) {
  LoginThenWithServices([this](TTreeAppForm& window, TDevice&) {
    window.LogoutAct->Execute();
    ASSERT_TRUE(Await([&] { return window.CurrentDevice() == nullptr; }));
    run_.dialogs.ExpectFileDialog(Shipped("Firmware/InstallSampleS1_1.4r3.sct"));
    run_.dialogs.ExpectMessage("No drive is online to take firmware 1.4 r3: log in to the drive",
                               mrOk);
    RunToMessage(*window.AcRunScript);
    EXPECT_EQ(FirmwareRequests(), std::vector<std::string>{});
  });
}

// A file whose last record reaches past the flash's end is refused before the firmware stops.
TEST_F(SampleDriveFirmwareTest, ARecordPastTheFlashsEndIsRefusedAndTheDriveKeepsRunning) {
  const sim::DriveLayout layout;
  std::string hex = sim::IntelHex(sim::FirmwareImage::Make("SampleOS 1.5", std::string(980, 'x')),
                                  kSampleFlashBase, layout);
  hex.erase(hex.rfind(':'));  // its end record
  hex += sim::IntelHex("past", kSampleFlashEnd - 2, layout);
  run_.data_home.WriteFile("past.h86", hex);
  LoginThenWithServices([this](TTreeAppForm& window, TDevice& device) {
    const std::string flash_end = drive_.Memory().Flash(kSampleFlashEnd - 2, 2);
    run_.dialogs.ExpectFileDialog(ProgramPath(run_.data_home.Path("past.h86")));
    run_.dialogs.ExpectMessage(
        "Line 67: the data at 27FFFEh reach past the end of the flash of the drive at 280000h.",
        mrOk);
    RunToMessage(*window.SetupAct);
    EXPECT_EQ(FirmwareRequests(), std::vector<std::string>{});
    EXPECT_TRUE(FirmwareRuns(device));
    EXPECT_EQ(FlashedFirmware(), std::nullopt);
    EXPECT_EQ(drive_.Memory().Flash(kSampleFlashBase, 4), std::string(4, '\xFF'));
    EXPECT_EQ(drive_.Memory().Flash(kSampleFlashEnd - 2, 2), flash_end);
  });
}

}  // namespace
}  // namespace tav
