// Firmware installation on the sample drive as the user gets it: the program folder ships the
// drive's firmware image and an installation script for it, and the drive's description gives
// the size of its flash.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "device/status/status_service.h"
#include "runtime/msg_dlg_types.h"
#include "script/paths/program_path.h"
#include "script/tasks/script_task_manager.h"
#include "tests/app/forms/sample_drive_fixture.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/drive_trees.h"
#include "tests/sim/firmware_image.h"
#include "ui/action_list.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

constexpr uint32_t kSampleFlashBase = 0x80000;
constexpr uint16_t kNoTreeNode = 9;  // an info node of a type the program does not read
constexpr uint32_t kSampleFlashEnd = kSampleFlashBase + 2097152;
constexpr char kInstalled[] =
    "The firmware SampleS1_1.4r3.h86 is installed; the drive restarts with it.";
// A HEX file names no drive: the user confirms the one it goes to.
constexpr char kQuestion[] = "Install SampleS1_1.4r3.h86 on Simulated drive (device type S1) on COM3?";
const std::string kInstallScript = "Firmware/InstallSampleS1_1.4r3.sct";
// What the installation script asks of a drive and needs to install on it.
const std::vector<std::string> kInstallationServices = {"VeskService", "StatusService",
                                                        "ModuleService", "ParameterService"};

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

// Controller > Download > Software ... with the shipped image, once the user confirmed the drive,
// and File > Install Firmware ... with the shipped script, which checked it: either writes the
// image whole, and the drive boots it and runs.
struct Installation {
  const char* name;
  TAction* TTreeAppForm::*command;
  const char* file;
  const char* question;  // none: ""
};

class SampleDriveInstallationTest : public SampleDriveFirmwareTest,
                                    public testing::WithParamInterface<Installation> {};

INSTANTIATE_TEST_SUITE_P(
    Commands, SampleDriveInstallationTest,
    testing::Values(Installation{"Software", &TTreeAppForm::SetupAct,
                                 "Firmware/SampleS1_1.4r3.h86", kQuestion},
                    Installation{"InstallFirmware", &TTreeAppForm::AcRunScript,
                                 "Firmware/InstallSampleS1_1.4r3.sct", ""}),
    [](const auto& installation) { return std::string(installation.param.name); });

TEST_P(SampleDriveInstallationTest, TheDriveBootsTheShippedImageAndRuns) {
  LoginThenWithServices([this](TTreeAppForm& window, TDevice& device) {
    ASSERT_EQ(FlashedFirmware(), std::nullopt);
    const bool asks = *GetParam().question != '\0';
    run_.dialogs.ExpectFileDialog(Shipped(GetParam().file));
    if (asks) run_.dialogs.ExpectMessage(GetParam().question, mrYes);
    run_.dialogs.ExpectMessage(kInstalled, mrOk);
    RunToMessage(*(window.*GetParam().command), asks ? 2 : 1);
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
    run_.dialogs.ExpectMessage(kQuestion, mrYes);
    run_.dialogs.ExpectMessage(kInstalled, mrOk);
    RunToMessage(*window.SetupAct, 2);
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

// What each firmware command does with a drive, by what the drive reports of itself: Download >
// Software ... (PackInst/Load.sct with the shipped image) and File > Install Firmware ... (the
// shipped installation script) ask the drive for its device type and the tree of its operating
// system (parameters 1020 and 1300, whatever trees it lists first) each time they run. A refusal
// names the drive as the tree does with what it reported, or why it did not report, and comes as
// a warning of the window; a drive of no device type is no drive of none: the question warns that
// the image may not be for it, No its default.
struct Dialog {
  std::string text;
  int answer = mrOk;
  TMsgDlgBtn default_button = mbOK;
};

struct Outcome {
  std::vector<Dialog> dialogs;
  bool installs = false;
};

struct DriveCase {
  const char* name;
  std::function<void(sim::DriveModel& drive)> set_up;  // before the login
  Outcome software;  // of Download > Software ...
  Outcome install;   // of File > Install Firmware ...
};

struct FirmwareCommand {
  const char* name;
  TAction* TTreeAppForm::*action;
  const char* file;
  Outcome DriveCase::*outcome;
};

const FirmwareCommand kSoftware{"Software", &TTreeAppForm::SetupAct,
                                "Firmware/SampleS1_1.4r3.h86", &DriveCase::software};
const FirmwareCommand kInstallFirmware{"InstallFirmware", &TTreeAppForm::AcRunScript,
                                       "Firmware/InstallSampleS1_1.4r3.sct", &DriveCase::install};

constexpr char kRefusedOn[] =
    "The firmware SampleS1_1.4r3.h86 is for a drive of the device type S1 with the "
    "operating-system tree SampleOsS1 (any version); the drive online is ";

// The drive names its trees in this order.
void ListTrees(sim::DriveModel& drive, const std::vector<std::string>& trees) {
  for (uint16_t i = 0; i < 3; ++i) {
    drive.Memory().AddInfoNode(
        0x1000 + 0x100 * i, 0,
        i < trees.size() ? sim::InfoNodeBytes(sim::kTreeFileNode, i + 1, trees[i])
                         : sim::InfoNodeBytes(kNoTreeNode, i + 1, "none"));
  }
}

const Outcome kAskedAndInstalled{{{kQuestion, mrYes, mbYes}, {kInstalled}}, true};
const Outcome kInstalledAtOnce{{{kInstalled}}, true};
const char kNoTypeQuestion[] =
    "Install SampleS1_1.4r3.h86 on BOX1 on COM3?\rThe drive does not report its device type: the "
    "image may not be for it.";
const Outcome kNoTypeRefused{{{std::string(kRefusedOn) +
                               "BOX1 on COM3, of no device type, naming no operating-system tree. "
                               "Nothing was stopped or written."}}};

class FirmwareCommandTest
    : public SampleDriveFirmwareTest,
      public testing::WithParamInterface<std::tuple<FirmwareCommand, DriveCase>> {
 protected:
  // Runs the command on the shipped file, answering its dialogs, until they have all come.
  void RunCommand(TTreeAppForm& window, const FirmwareCommand& command, const Outcome& outcome) {
    run_.dialogs.ExpectFileDialog(Shipped(command.file));
    for (const Dialog& dialog : outcome.dialogs) {
      run_.dialogs.ExpectMessage(dialog.text, dialog.answer);
    }
    const size_t shown = run_.dialogs.Messages().size();
    TAction& action = *(window.*command.action);
    action.Update();
    ASSERT_TRUE(action.Enabled());
    action.Execute();
    ASSERT_TRUE(RunAdvancingWhileUnanswered([&] {
      return run_.dialogs.Messages().size() >= shown + outcome.dialogs.size() &&
             ScriptTaskManager->GetActiveCount() == 0;
    }));
    EXPECT_EQ(run_.dialogs.Verify(), "");
    for (size_t i = 0; i < outcome.dialogs.size(); ++i) {
      EXPECT_EQ(run_.dialogs.MessageDefaults()[shown + i], outcome.dialogs[i].default_button)
          << outcome.dialogs[i].text;
    }
  }
  // The drive holds the image and boots it, or it is left as it was, its firmware running.
  void ExpectInstalled(TTreeAppForm& window, const TDevice& device, const Outcome& outcome) {
    if (outcome.installs) {
      EXPECT_EQ(FlashedFirmware(), "SampleOS 1.4");
      EXPECT_TRUE(Await([&] { return FirmwareRuns(device); }));
      return;
    }
    if (!outcome.dialogs.empty() && outcome.dialogs.back().answer == mrOk) {
      EXPECT_EQ(run_.dialogs.MessageCaptions().back(), window.Caption());  // a refusal
    }
    EXPECT_EQ(FirmwareRequests(), std::vector<std::string>{});
    EXPECT_EQ(FlashedFirmware(), std::nullopt);
    EXPECT_TRUE(FirmwareRuns(device));
  }
};

INSTANTIATE_TEST_SUITE_P(
    Drives, FirmwareCommandTest,
    testing::Combine(
        testing::Values(kSoftware, kInstallFirmware),
        testing::Values(
            DriveCase{"S1", [](sim::DriveModel&) {}, kAskedAndInstalled, kInstalledAtOnce},
            DriveCase{"AnotherTreeListedFirst",
                      [](sim::DriveModel& drive) {
                        ListTrees(drive,
                                  {"SampleMcS1P_V4S2", "SampleOsS1_V1S0", "SampleApS1_V1S0"});
                      },
                      kAskedAndInstalled, kInstalledAtOnce},
            // A tree named without its version is of the family of its whole name.
            DriveCase{"ATreeWithoutVersion",
                      [](sim::DriveModel& drive) {
                        drive.Memory().SetParameter(1300, "SampleOsS1");
                      },
                      kAskedAndInstalled, kInstalledAtOnce},
            DriveCase{"AnotherTree",
                      [](sim::DriveModel& drive) {
                        drive.Memory().SetParameter(1300, "SampleOsS1X_V1S0");
                      },
                      kAskedAndInstalled,
                      {{{std::string(kRefusedOn) +
                         "Simulated drive on COM3, of the device type S1, with the "
                         "operating-system tree SampleOsS1X_V1S0. Nothing was stopped or "
                         "written."}}}},
            DriveCase{"AnotherType",
                      [](sim::DriveModel& drive) { drive.Memory().SetParameter(1020, "S2"); },
                      {{{"Install SampleS1_1.4r3.h86 on Simulated drive (device type S2) on "
                         "COM3?",
                         mrNo, mbYes}}},
                      {{{std::string(kRefusedOn) +
                         "Simulated drive on COM3, of the device type S2, with the "
                         "operating-system tree SampleOsS1_V1S0. Nothing was stopped or "
                         "written."}}}},
            DriveCase{"NoDeviceType", [](sim::DriveModel& drive) { ListTrees(drive, {}); },
                      {{{kNoTypeQuestion, mrNo, mbNo},
                        {"SampleS1_1.4r3.h86 is not installed on BOX1 on COM3, which does not "
                         "report its device type."}}},
                      kNoTypeRefused},
            DriveCase{"NoDeviceTypeTakenByTheUser",
                      [](sim::DriveModel& drive) { ListTrees(drive, {}); },
                      {{{kNoTypeQuestion, mrYes, mbNo}, {kInstalled}}, true}, kNoTypeRefused})),
    [](const auto& names) {
      return std::string(std::get<0>(names.param).name) + "_" + std::get<1>(names.param).name;
    });

TEST_P(FirmwareCommandTest, InstallsOnlyWhereTheDriveReportsWhatTheImageIsForOrTheUserSaysSo) {
  const auto& [command, drive_case] = GetParam();
  drive_case.set_up(drive_);
  LoginThenWithServices(
      [&](TTreeAppForm& window, TDevice& device) {
        const Outcome& outcome = drive_case.*command.outcome;
        RunCommand(window, command, outcome);
        ExpectInstalled(window, device, outcome);
      },
      kInstallationServices);
}

// A read of the device type that the drive does not answer is named with its reason, nothing
// stopped; the next try asks the drive again, and installs once it answers.
class FirmwareSecondTryTest : public FirmwareCommandTest {};

INSTANTIATE_TEST_SUITE_P(
    Commands, FirmwareSecondTryTest,
    testing::Combine(testing::Values(kSoftware, kInstallFirmware),
                     testing::Values(DriveCase{
                         "AReadThatTimesOut", [](sim::DriveModel&) {},
                         {{{"The device type of Simulated drive on COM3 could not be read: UPID "
                            "1020 is not read: Time out: No response from controller. Nothing "
                            "was stopped or written."}}},
                         {{{std::string(kRefusedOn) +
                            "Simulated drive on COM3, which did not give its device type and "
                            "operating-system tree: UPID 1020 is not read: Time out: No "
                            "response from controller. Nothing was stopped or written."}}}})),
    [](const auto& names) { return std::string(std::get<0>(names.param).name); });

TEST_P(FirmwareSecondTryTest, ASecondTryAsksTheDriveAgain) {
  const auto& [command, drive_case] = GetParam();
  LoginThenWithServices(
      [&](TTreeAppForm& window, TDevice& device) {
        // Reads of parameter 1020 (FCh 03h) go unanswered while the drive is silent to them.
        auto silent = std::make_shared<bool>(true);
        for (const uint8_t code : {0x88, 0x15}) {
          drive_.SetCommand(code, [this, silent](const std::string& request)
                                      -> std::optional<std::string> {
            if (*silent && request.size() >= 4 && request[2] == '\xFC' && request[3] == '\x03')
              return std::nullopt;
            return drive_.Memory().Answer(request);
          });
        }
        const Outcome& refused = drive_case.*command.outcome;
        RunCommand(window, command, refused);
        ExpectInstalled(window, device, refused);

        *silent = false;
        // Once the drive has answered again (a status poll), its time goes on only while it
        // leaves a request of the second try unanswered.
        ASSERT_TRUE(
            RunAdvancingWhileNoneAwaited([this] { return !drive_.LastRequestUnanswered(); }));
        const Outcome& installed =
            command.action == kSoftware.action ? kAskedAndInstalled : kInstalledAtOnce;
        RunCommand(window, command, installed);
        ExpectInstalled(window, device, installed);
      },
      kInstallationServices);
}

// A file whose last record reaches past the flash's end is refused before the firmware stops,
// naming the file and its line, as a warning of the window.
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
        "past.h86, line 67: the data at 27FFFEh reach past the end of the flash of the drive at "
        "280000h.",
        mrOk);
    RunToMessage(*window.SetupAct);
    EXPECT_EQ(run_.dialogs.Messages().back().find("Runtime error"), std::string::npos);
    EXPECT_EQ(run_.dialogs.MessageCaptions().back(), window.Caption());
    EXPECT_EQ(FirmwareRequests(), std::vector<std::string>{});
    EXPECT_TRUE(FirmwareRuns(device));
    EXPECT_EQ(FlashedFirmware(), std::nullopt);
    EXPECT_EQ(drive_.Memory().Flash(kSampleFlashBase, 4), std::string(4, '\xFF'));
    EXPECT_EQ(drive_.Memory().Flash(kSampleFlashEnd - 2, 2), flash_end);
  });
}

}  // namespace
}  // namespace tav
