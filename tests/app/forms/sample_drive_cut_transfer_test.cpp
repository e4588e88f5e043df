// A transfer of a window that the drive's line cuts off in the middle of a block (the simulator
// killed, its line ended): the window warns, titled as itself, which operation could not be made
// on which drive and that the connection is lost, as soon as the line is gone, with no time-out
// to wait for; the tree shows the drive lost just as soon; the window's buttons come back with
// the drive; and the drive started again on the same line gets nothing of the transfer.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "curves/forms/curve_list_view_form.h"
#include "device/devices/device.h"
#include "device/status/status_service.h"
#include "device/views/application_view.h"
#include "drive/forms/command_table_view_form.h"
#include "drive/forms/ring_view_form.h"
#include "drive/ring/ring_service.h"
#include "runtime/msg_dlg_types.h"
#include "runtime/text/format.h"
#include "tests/app/forms/sample_drive_fixture.h"
#include "tests/sim/drives/sample_drive.h"
#include "tests/support/temp_folder.h"
#include "ui/action_list.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

constexpr uint8_t kGetBlock = 0x30;
constexpr uint8_t kSetBlock = 0x31;
constexpr char kLost[] = ": the connection to the drive is lost";

// What the user does in the window of a device entry, and what the window then says.
struct CutCase {
  const char* name;
  const char* entry;
  // The block request of the transfer, and which of them (1 the first) the line ends during.
  uint8_t code;
  int cut_at;
  // Answers the window's question, if it asks one, and starts the transfer.
  std::function<void(TControl& window, TScriptedDialogs& dialogs)> start;
  // The warning, the drive's name in place of %s, before kLost.
  const char* warning;
  // The action that starts the transfer again.
  std::function<TAction&(TControl& window)> again;
};

std::ostream& operator<<(std::ostream& out, const CutCase& c) { return out << c.name; }

auto& CommandTable(TControl& window) { return dynamic_cast<TCommandTableViewForm&>(window); }
auto& CurveList(TControl& window) { return dynamic_cast<TCurveListViewForm&>(window); }
auto& ErrorLog(TControl& window) { return dynamic_cast<TRingViewForm&>(window); }

uint32_t BlockAddress(const std::string& request) {
  if (request.size() < 4) return 0;
  return static_cast<uint8_t>(request[1]) | static_cast<uint8_t>(request[2]) << 8 |
         static_cast<uint8_t>(request[3]) << 16;
}

// The addresses of the drive's requests of the code, from the index on.
std::vector<uint32_t> Addresses(const sim::DriveModel& drive, uint8_t code, size_t from = 0) {
  std::vector<uint32_t> addresses;
  const std::vector<std::string> requests = drive.Requests();
  for (size_t i = from; i < requests.size(); ++i) {
    if (static_cast<uint8_t>(requests[i][0]) == code) addresses.push_back(BlockAddress(requests[i]));
  }
  return addresses;
}

// The saves to flash that end the downloads: 90 0D (curves), 94 08 (command table).
bool SavesToFlash(const sim::DriveModel& drive) {
  for (const std::string& request : drive.Requests()) {
    if (request.rfind(std::string("\x90\x0D", 2), 0) == 0 ||
        request.rfind(std::string("\x94\x08", 2), 0) == 0) {
      return true;
    }
  }
  return false;
}

// COM3 leads to a path of the test's own, which the drive started again takes as a USB adapter's
// device path comes back when it is plugged in again.
class CutTransferFixture : public test::SampleDriveFixture {
 protected:
  CutTransferFixture() { WriteViewConfig("/COM3 '" + path_ + "'"); }

  // The window of the device's entry, once the tree shows it.
  TControl& OpenWindow(TTreeAppForm& window, const TDevice& device, const std::string& entry) {
    window.SelectPath("Project:\\\\" + device.GetDisplayName() + "\\" + entry);
    EXPECT_TRUE(Await([&] { return window.CurrentView() != nullptr; }));
    return *dynamic_cast<TControl*>(window.CurrentView()->Panel()->Owner());
  }
  // The simulator ends: its line and path go.
  void EndLine() { line_on_path_->Hangup(); }
  // A simulator started again on the same path, with the sample drive as it starts; true once
  // the program found the drive back online.
  bool StartAgain(const TDevice& device) {
    line_on_path_ = std::make_unique<sim::PtyTransport>(back_, path_);
    const auto& status = Service<TStatusService>(device, "StatusService");
    return RunAdvancingWhileNoneAwaited(
        [&] { return device.DeviceType() == dtOnline && status.DeviceOnline(); });
  }

  test::TTempFolder folder_;
  const std::string path_ = folder_.Path("ttyCOM3");
  // The drive started again, set up before the program runs.
  sim::DriveModel back_;
  sim::SampleDrive back_sample_{back_, test::TProgramRun::ShippedProgramFolder() + "Firmware",
                                [this] { return clock_.Now(); }};
  // Last: its thread answers with the drives above.
  std::unique_ptr<sim::PtyTransport> line_on_path_ =
      std::make_unique<sim::PtyTransport>(drive_, path_);
};

class SampleDriveCutTransferTest : public testing::TestWithParam<CutCase>,
                                   public CutTransferFixture {};

INSTANTIATE_TEST_SUITE_P(
    Windows, SampleDriveCutTransferTest,
    testing::Values(
        CutCase{"CommandTableUpload", "Command Table", kGetBlock, 2,
                [](TControl& window, TScriptedDialogs& dialogs) {
                  dialogs.ExpectMessage("Upload the command table from the controller?", mrYes);
                  CommandTable(window).Upload->Execute();
                },
                "The command table could not be read from %s",
                [](TControl& window) -> TAction& { return *CommandTable(window).Upload; }},
        CutCase{"CommandTableDownload", "Command Table", kSetBlock, 2,
                [](TControl& window, TScriptedDialogs& dialogs) {
                  dialogs.ExpectMessage("The firmware is running. Download the command table",
                                        mrYes);
                  CommandTable(window).Download->Execute();
                },
                "The command table could not be written to %s",
                [](TControl& window) -> TAction& { return *CommandTable(window).Download; }},
        CutCase{"CurveUpload", "Curves", kGetBlock, 2,
                [](TControl& window, TScriptedDialogs& dialogs) {
                  dialogs.ExpectMessage("The upload process will delete all the curves", mrYes);
                  CurveList(window).Upload->Execute();
                },
                "The curves could not be read from %s",
                [](TControl& window) -> TAction& { return *CurveList(window).Upload; }},
        CutCase{"CurveDownload", "Curves", kSetBlock, 2,
                [](TControl& window, TScriptedDialogs& dialogs) {
                  dialogs.ExpectMessage("The download process will stop the firmware", mrYes);
                  CurveList(window).Download->Execute();
                },
                "The curves could not be written to %s",
                [](TControl& window) -> TAction& { return *CurveList(window).Download; }},
        // The reader's one block of the ring.
        CutCase{"ErrorLogRead", "Errors", kGetBlock, 1,
                [](TControl& window, TScriptedDialogs&) { ErrorLog(window).ReadAct->Execute(); },
                "The error log of %s could not be read",
                [](TControl& window) -> TAction& { return *ErrorLog(window).ReadAct; }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_P(SampleDriveCutTransferTest, EndsAtOnceWithAWarningAndNoneOfItReachesTheDriveBack) {
  const CutCase& c = GetParam();
  LoginThenWithServices([&](TTreeAppForm& window, TDevice& device) {
    TControl& tool = OpenWindow(window, device, c.entry);
    const auto& errors = Service<TRingService>(device, "ErrorsService");
    // The error log's window has begun a read of its own when it opened.
    ASSERT_TRUE(Await([&] { return errors.TaskState() == TRingService::tsIdle; }));
    auto& status = Service<TStatusService>(device, "StatusService");
    const size_t before = drive_.Requests().size();
    drive_.SetSilentFrom(c.code, c.cut_at);
    c.start(tool, run_.dialogs);
    ASSERT_TRUE(RunAdvancingWhileNoneAwaited([&] {
      return drive_.LastRequestUnanswered() &&
             Addresses(drive_, c.code, before).size() == static_cast<size_t>(c.cut_at);
    }));
    const std::vector<uint32_t> sent = Addresses(drive_, c.code, before);
    // The status poll comes meanwhile, and waits behind the block for the drive.
    clock_.Advance(status.Times().PollPeriod);
    ASSERT_TRUE(RunUntilBounded([&] { return status.PollState() == TStatusService::plInFlight; }));

    const size_t shown = run_.dialogs.Messages().size();
    const std::string warning = Format(c.warning, device.DescriptiveName()) + kLost;
    run_.dialogs.ExpectMessage(warning, mrOk);
    EndLine();
    // The clock stands still: no time-out ends anything.
    ASSERT_TRUE(RunUntilBounded([&] {
      return run_.dialogs.Messages().size() > shown && device.DeviceType() == dtConnectionLost;
    }));
    EXPECT_EQ(run_.dialogs.Messages().back(), warning);
    EXPECT_EQ(run_.dialogs.MessageCaptions().back(), window.Caption());

    ASSERT_TRUE(StartAgain(device));
    TAction& again = c.again(tool);
    again.Update();
    EXPECT_TRUE(again.Enabled()) << again.Caption();
    // A transfer started again begins at its first block; the rest of the cut one never came.
    const std::vector<uint32_t> back = Addresses(back_, c.code);
    if (!back.empty()) {
      EXPECT_EQ(back.front(), sent.front());
    }
    EXPECT_FALSE(SavesToFlash(back_));
    EXPECT_EQ(run_.dialogs.Verify(), "");
    KeepClockMoving();
  });
}

class SampleDriveLostErrorLogTest : public testing::Test, public CutTransferFixture {};

// Asked for while the drive is lost, the error log's read ends at once with the reason, sends
// nothing, and says nothing more once the drive is back.
TEST_F(SampleDriveLostErrorLogTest, AReadWhileTheDriveIsLostEndsAtOnce) {
  LoginThenWithServices([this](TTreeAppForm& window, TDevice& device) {
    TControl& tool = OpenWindow(window, device, "Errors");
    const auto& errors = Service<TRingService>(device, "ErrorsService");
    ASSERT_TRUE(Await([&] { return errors.TaskState() == TRingService::tsIdle; }));
    EndLine();
    ASSERT_TRUE(RunAdvancingWhileNoneAwaited([&] { return device.DeviceType() == dtConnectionLost; }));

    const size_t shown = run_.dialogs.Messages().size();
    const std::string warning =
        "The error log of " + device.DescriptiveName() + " could not be read" + kLost;
    run_.dialogs.ExpectMessage(warning, mrOk);
    ErrorLog(tool).ReadAct->Update();
    ASSERT_TRUE(ErrorLog(tool).ReadAct->Enabled());
    ErrorLog(tool).ReadAct->Execute();
    ASSERT_TRUE(RunUntilBounded([&] { return run_.dialogs.Messages().size() > shown; }));
    EXPECT_EQ(run_.dialogs.Messages().back(), warning);
    EXPECT_EQ(run_.dialogs.MessageCaptions().back(), window.Caption());

    ASSERT_TRUE(StartAgain(device));
    EXPECT_TRUE(RunAdvancingWhileNoneAwaited([&] { return errors.TaskState() == TRingService::tsIdle; }));
    EXPECT_EQ(run_.dialogs.Verify(), "");
    KeepClockMoving();
  });
}

}  // namespace
}  // namespace tav
