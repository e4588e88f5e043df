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
#include "curves/service/curve_service.h"
#include "device/devices/device.h"
#include "device/status/status_service.h"
#include "device/views/application_view.h"
#include "drive/command_table/command_table_service.h"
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
  // The window's action that starts the transfer, and the question it asks first, if any.
  std::function<TAction&(TControl& window)> action;
  const char* question;
  // The warning, the drive's name in place of %s, before kLost.
  const char* warning;
  // The transfer is over.
  std::function<bool(const TDevice& device)> idle;
};

std::ostream& operator<<(std::ostream& out, const CutCase& c) { return out << c.name; }

TAction& Upload(TControl& window) {
  if (auto* table = dynamic_cast<TCommandTableViewForm*>(&window)) return *table->Upload;
  return *dynamic_cast<TCurveListViewForm&>(window).Upload;
}
TAction& Download(TControl& window) {
  if (auto* table = dynamic_cast<TCommandTableViewForm*>(&window)) return *table->Download;
  return *dynamic_cast<TCurveListViewForm&>(window).Download;
}
TAction& Read(TControl& window) { return *dynamic_cast<TRingViewForm&>(window).ReadAct; }

bool TableIdle(const TDevice& device) {
  return dynamic_cast<TCommandTableService&>(device.GetService("CommandTableService")).IsIdle();
}
bool CurvesIdle(const TDevice& device) {
  return dynamic_cast<TCurveService&>(device.GetService("CurveService")).IsIdle();
}
bool ErrorLogIdle(const TDevice& device) {
  const auto& errors = dynamic_cast<TRingService&>(device.GetService("ErrorsService"));
  return errors.TaskState() == TRingService::tsIdle && !errors.ReadPending();
}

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
size_t SavesToFlash(const sim::DriveModel& drive) {
  size_t saves = 0;
  for (const std::string& request : drive.Requests()) {
    if (request.rfind(std::string("\x90\x0D", 2), 0) == 0 ||
        request.rfind(std::string("\x94\x08", 2), 0) == 0) {
      ++saves;
    }
  }
  return saves;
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
        CutCase{"CommandTableUpload", "Command Table", kGetBlock, 2, Upload,
                "Upload the command table from the controller?",
                "The command table could not be read from %s", TableIdle},
        CutCase{"CommandTableDownload", "Command Table", kSetBlock, 2, Download,
                "The firmware is running. Download the command table",
                "The command table could not be written to %s", TableIdle},
        CutCase{"CurveUpload", "Curves", kGetBlock, 2, Upload,
                "The upload process will delete all the curves",
                "The curves could not be read from %s", CurvesIdle},
        CutCase{"CurveDownload", "Curves", kSetBlock, 2, Download,
                "The download process will stop the firmware",
                "The curves could not be written to %s", CurvesIdle},
        // The reader's one block of the ring.
        CutCase{"ErrorLogRead", "Errors", kGetBlock, 1, Read, nullptr,
                "The error log of %s could not be read", ErrorLogIdle}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_P(SampleDriveCutTransferTest, EndsAtOnceWithAWarningAndNoneOfItReachesTheDriveBack) {
  const CutCase& c = GetParam();
  LoginThenWithServices([&](TTreeAppForm& window, TDevice& device) {
    TControl& tool = OpenWindow(window, device, c.entry);
    // The error log's window has begun a read of its own when it opened.
    ASSERT_TRUE(Await([&] { return c.idle(device); }));
    const auto start = [&] {
      if (c.question) run_.dialogs.ExpectMessage(c.question, mrYes);
      TAction& action = c.action(tool);
      action.Update();
      ASSERT_TRUE(action.Enabled()) << action.Caption();
      action.Execute();
    };
    auto& status = Service<TStatusService>(device, "StatusService");
    const size_t before = drive_.Requests().size();
    drive_.SetSilentFrom(c.code, c.cut_at);
    start();
    ASSERT_TRUE(RunAdvancingWhileNoneAwaited([&] {
      return drive_.LastRequestUnanswered() &&
             Addresses(drive_, c.code, before).size() == static_cast<size_t>(c.cut_at);
    }));
    const uint32_t first_block = Addresses(drive_, c.code, before).front();
    // A request of the status service comes meanwhile (its poll, or the firmware's stop that a
    // download asked for), and waits behind the block for the drive.
    clock_.Advance(status.Times().PollPeriod);
    ASSERT_TRUE(test::RunUntilBounded([&] { return status.PollState() == TStatusService::plInFlight; }));

    const size_t shown = run_.dialogs.Messages().size();
    const std::string warning = Format(c.warning, device.DescriptiveName()) + kLost;
    run_.dialogs.ExpectMessage(warning, mrOk);
    EndLine();
    // The clock stands still: no time-out ends anything.
    ASSERT_TRUE(test::RunUntilBounded([&] {
      return run_.dialogs.Messages().size() > shown && device.DeviceType() == dtConnectionLost;
    })) << "told " << (run_.dialogs.Messages().size() > shown) << ", device type "
        << static_cast<int>(device.DeviceType());
    EXPECT_EQ(run_.dialogs.Messages().back(), warning);
    EXPECT_EQ(run_.dialogs.MessageCaptions().back(), window.Caption());
    EXPECT_TRUE(c.idle(device));

    ASSERT_TRUE(StartAgain(device));
    EXPECT_TRUE(Addresses(back_, c.code).empty());
    EXPECT_EQ(SavesToFlash(back_), 0u);
    // The window's transfer works again, from its first block.
    start();
    ASSERT_TRUE(RunAdvancingWhileNoneAwaited(
        [&] { return !Addresses(back_, c.code).empty() && c.idle(device); }));
    EXPECT_EQ(Addresses(back_, c.code).front(), first_block);
    EXPECT_EQ(run_.dialogs.Verify(), "");
    KeepClockMoving();
  });
}

class SampleDriveLostErrorLogTest : public testing::Test, public CutTransferFixture {};

// Asked for while the drive is lost, the error log's read ends at once with the reason, sends
// nothing, and says nothing more once the drive is back, where a read works again.
TEST_F(SampleDriveLostErrorLogTest, AReadWhileTheDriveIsLostEndsAtOnce) {
  LoginThenWithServices([this](TTreeAppForm& window, TDevice& device) {
    TControl& tool = OpenWindow(window, device, "Errors");
    ASSERT_TRUE(Await([&] { return ErrorLogIdle(device); }));
    EndLine();
    ASSERT_TRUE(RunAdvancingWhileNoneAwaited([&] { return device.DeviceType() == dtConnectionLost; }));

    const size_t shown = run_.dialogs.Messages().size();
    const std::string warning =
        "The error log of " + device.DescriptiveName() + " could not be read" + kLost;
    run_.dialogs.ExpectMessage(warning, mrOk);
    Read(tool).Update();
    ASSERT_TRUE(Read(tool).Enabled());
    Read(tool).Execute();
    ASSERT_TRUE(test::RunUntilBounded([&] { return run_.dialogs.Messages().size() > shown; }));
    EXPECT_EQ(run_.dialogs.Messages().back(), warning);
    EXPECT_EQ(run_.dialogs.MessageCaptions().back(), window.Caption());

    ASSERT_TRUE(StartAgain(device));
    // Nothing of it comes later; a read asked for now is made.
    Read(tool).Update();
    ASSERT_TRUE(Read(tool).Enabled());
    Read(tool).Execute();
    EXPECT_TRUE(RunAdvancingWhileNoneAwaited(
        [&] { return !Addresses(back_, kGetBlock).empty() && ErrorLogIdle(device); }));
    EXPECT_EQ(run_.dialogs.Verify(), "");
    KeepClockMoving();
  });
}

}  // namespace
}  // namespace tav
