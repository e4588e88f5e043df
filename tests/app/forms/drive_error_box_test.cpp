// A drive that falls silent while one of the device tree window's tools waits for it: the user
// reads which operation of which drive failed, with the drive's error text, in a box titled as
// the window, not a bare code in a box of the program.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "app/forms/tree_app_form.h"
#include "device/devices/device.h"
#include "device/views/application_view.h"
#include "drive/forms/ring_view_form.h"
#include "drive/ring/ring_service.h"
#include "scope/forms/osci_graph_view.h"
#include "scope/recording/osci_client.h"
#include "scope/service/osci_service.h"
#include "tests/app/forms/sample_drive_fixture.h"
#include "ui/action_list.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

constexpr char kTimeOut[] = "Time out: No response from controller";

// The tool of the entry below the device, what the user does in it, and the operation the box
// names.
struct ToolCase {
  const char* name;
  const char* entry;
  // Starts the operation and lets the drive fall silent while it waits for an answer.
  std::function<void(TControl& tool, TDevice& device, sim::DriveModel& drive,
                     const std::function<bool(const std::function<bool()>&)>& await)>
      act;
  const char* failed;
};

std::ostream& operator<<(std::ostream& out, const ToolCase& c) { return out << c.name; }

class DriveErrorBoxTest : public testing::TestWithParam<ToolCase>,
                          public test::SampleDriveFixture {};

INSTANTIATE_TEST_SUITE_P(
    Tools, DriveErrorBoxTest,
    testing::Values(
        ToolCase{"OscilloscopeWaitingForItsRecording", "Oscilloscopes\\Default",
                 [](TControl& tool, TDevice&, sim::DriveModel& drive, const auto& await) {
                   auto& graph = dynamic_cast<TOsciGraphView&>(tool);
                   TOsciService& service = *graph.Client()->Service();
                   service.Times().RecordingGrace = 600000;
                   graph.StartStopAct->Execute();
                   ASSERT_TRUE(await([&] { return service.State() == osPoll; }));
                   drive.SetSilent(true);
                 },
                 "The oscilloscope of Simulated drive on COM3 could not read the state of its "
                 "recording: "},
        ToolCase{"ErrorLogRead", "Errors",
                 [](TControl& tool, TDevice& device, sim::DriveModel& drive,
                    const auto& await) {
                   // The read the window began when it opened has ended.
                   auto& errors = dynamic_cast<TRingService&>(device.GetService("ErrorsService"));
                   ASSERT_TRUE(await([&] {
                     return errors.TaskState() == TRingService::tsIdle && !errors.ReadPending();
                   }));
                   drive.SetSilent(true);
                   dynamic_cast<TRingViewForm&>(tool).ReadAct->Execute();
                 },
                 "The error log of Simulated drive on COM3 could not be read: "}),
    [](const auto& tool_case) { return std::string(tool_case.param.name); });

TEST_P(DriveErrorBoxTest, NamesTheOperationAndTheDriveInABoxOfTheWindow) {
  LoginThenWithServices([this](TTreeAppForm& window, TDevice& device) {
    window.SelectPath("Project:\\\\" + device.GetDisplayName() + "\\" + GetParam().entry);
    ASSERT_TRUE(Await([&] { return window.CurrentView() != nullptr; }));
    TControl& tool = *dynamic_cast<TControl*>(window.CurrentView()->Panel()->Owner());
    const std::string message = std::string(GetParam().failed) + kTimeOut;
    run_.dialogs.ExpectMessage(message, mrOk);
    GetParam().act(tool, device, drive_, [this](const std::function<bool()>& done) { return Await(done); });
    ASSERT_TRUE(RunAdvancingWhileUnanswered([this] { return !run_.dialogs.Messages().empty(); }));
    EXPECT_EQ(run_.dialogs.Messages().front(), message);
    EXPECT_EQ(run_.dialogs.MessageCaptions().front(), window.Caption());
    KeepClockMoving();
  });
}

}  // namespace
}  // namespace tav
