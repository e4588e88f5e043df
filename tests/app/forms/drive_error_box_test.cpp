// A drive that falls silent or refuses while a window's work waits for it: the user reads which
// operation of which drive failed, with the drive's error text, in a box titled as the window,
// not a bare code in a box of the program. The device tree window's tools on the sample drive,
// the Zeb edition's windows on its drives.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/tree_app_form.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/views/application_view.h"
#include "drive/forms/command_table_view_form.h"
#include "drive/forms/ring_view_form.h"
#include "drive/ring/ring_service.h"
#include "edition/edition_shell.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "edition/forms/table/cmd_line_view.h"
#include "edition/forms/table/zeb_app_form.h"
#include "edition/service/zeb_service.h"
#include "scope/forms/osci_graph_view.h"
#include "scope/recording/osci_client.h"
#include "scope/service/osci_service.h"
#include "tests/app/forms/edition_drive_fixture.h"
#include "tests/app/forms/sample_drive_fixture.h"
#include "ui/action_list.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

constexpr char kTimeOut[] = "Time out: No response from controller";

// The tool of the entry below the device, what the user does in it, and the box's text.
struct ToolCase {
  const char* name;
  const char* entry;
  // Starts the operation and lets the drive fall silent while it waits for an answer.
  std::function<void(TControl& tool, TDevice& device, sim::DriveModel& drive,
                     TScriptedDialogs& dialogs,
                     const std::function<bool(const std::function<bool()>&)>& await)>
      act;
  std::string message;
};

std::ostream& operator<<(std::ostream& out, const ToolCase& c) { return out << c.name; }

class DriveErrorBoxTest : public testing::TestWithParam<ToolCase>,
                          public test::SampleDriveFixture {};

INSTANTIATE_TEST_SUITE_P(
    Tools, DriveErrorBoxTest,
    testing::Values(
        ToolCase{"OscilloscopeWaitingForItsRecording", "Oscilloscopes\\Default",
                 [](TControl& tool, TDevice&, sim::DriveModel& drive, TScriptedDialogs&,
                    const auto& await) {
                   auto& graph = dynamic_cast<TOsciGraphView&>(tool);
                   TOsciService& service = *graph.Client()->Service();
                   service.Times().RecordingGrace = 600000;
                   service.Times().PollPause = 0;  // the read follows while the drive is silent
                   graph.StartStopAct->Execute();
                   ASSERT_TRUE(await([&] { return service.State() == osPoll; }));
                   drive.SetSilent(true);
                 },
                 std::string("The oscilloscope of Simulated drive on COM3 could not read the "
                             "state of its recording: ") +
                     kTimeOut},
        ToolCase{"ErrorLogRead", "Errors",
                 [](TControl& tool, TDevice& device, sim::DriveModel& drive, TScriptedDialogs&,
                    const auto& await) {
                   // The read the window began when it opened has ended.
                   auto& errors = dynamic_cast<TRingService&>(device.GetService("ErrorsService"));
                   ASSERT_TRUE(await([&] {
                     return errors.TaskState() == TRingService::tsIdle && !errors.ReadPending();
                   }));
                   drive.SetSilent(true);
                   dynamic_cast<TRingViewForm&>(tool).ReadAct->Execute();
                 },
                 std::string("The error log of Simulated drive on COM3 could not be read: ") +
                     kTimeOut},
        ToolCase{"CommandTableUpload", "Command Table",
                 [](TControl& tool, TDevice&, sim::DriveModel& drive, TScriptedDialogs& dialogs,
                    const auto&) {
                   dialogs.ExpectMessage("Upload the command table from the controller?", mrYes);
                   drive.SetSilent(true);
                   dynamic_cast<TCommandTableViewForm&>(tool).Upload->Execute();
                 },
                 // The reader script's words, with what the result means as the program says it.
                 "Reading the command table of Simulated drive on COM3 failed: Time out: No "
                 "response from controller. Script aborted!"}),
    [](const auto& tool_case) { return std::string(tool_case.param.name); });

TEST_P(DriveErrorBoxTest, NamesTheOperationAndTheDriveInABoxOfTheWindow) {
  LoginThenWithServices([this](TTreeAppForm& window, TDevice& device) {
    window.SelectPath("Project:\\\\" + device.GetDisplayName() + "\\" + GetParam().entry);
    ASSERT_TRUE(Await([&] { return window.CurrentView() != nullptr; }));
    TControl& tool = *dynamic_cast<TControl*>(window.CurrentView()->Panel()->Owner());
    GetParam().act(tool, device, drive_, run_.dialogs,
                   [this](const std::function<bool()>& done) { return Await(done); });
    const size_t shown = run_.dialogs.Messages().size();
    run_.dialogs.ExpectMessage(GetParam().message, mrOk);
    ASSERT_TRUE(RunAdvancingWhileUnanswered(
        [&] { return run_.dialogs.Messages().size() > shown; }));
    EXPECT_EQ(run_.dialogs.Messages().back(), GetParam().message);
    EXPECT_EQ(run_.dialogs.MessageCaptions().back(), window.Caption());
    KeepClockMoving();
  });
}

// What the user sees on a drive of drive_sim --edition (the edition's window and its command
// table) or --edition-table (the position table window).
struct EditionDrive {
  TZebConfiguratorAppForm& window;  // the edition's
  sim::DriveModel& drive;
  sim::DriveEditionTable& table;
  std::function<bool(const std::function<bool()>&)> run_until;
};

struct EditionCase {
  const char* name;
  test::TEditionDrive kind;
  // Lets the drive refuse the change, makes it as the user does and gives the window it was
  // made in.
  std::function<TForm&(EditionDrive& edition)> act;
  const char* failed;  // the drive's name and ": " follow, then the drive's error text
  const char* error;
  // The closing questions the windows then ask, in order, each answered No.
  std::vector<const char*> closing;
};

std::ostream& operator<<(std::ostream& out, const EditionCase& c) { return out << c.name; }

constexpr char kAskSaveInDrive[] = "Save it in the drive before closing?";
constexpr char kAskSaveToFile[] = "Save it to a file before closing?";
constexpr char kAskIOControl[] = "Switch back to IO control before closing?";
constexpr char kAskUnsentEntry[] = "were never written to the drive: 1. Write them";

// Tools > Zeb Configurator of the edition's window, once it shows the drive's table.
TZebAppForm& OpenTableWindow(EditionDrive& edition) {
  EditionShell->ShowZebAppForm();
  TZebAppForm& table = *ProgramForms.ZebAppForm;
  EXPECT_TRUE(edition.run_until([&] { return table.Service() && !table.Rows().empty(); }));
  return table;
}

class EditionDriveErrorBoxTest : public testing::TestWithParam<EditionCase>,
                                 public test::EditionDriveFixture {
 protected:
  EditionDriveErrorBoxTest() : EditionDriveFixture({}, GetParam().kind) {}
};

INSTANTIATE_TEST_SUITE_P(
    Windows, EditionDriveErrorBoxTest,
    testing::Values(
        EditionCase{"TableWindowCommand", test::TEditionDrive::kTable,
                    [](EditionDrive& edition) -> TForm& {
                      TZebAppForm& table = OpenTableWindow(edition);
                      edition.drive.ZebTable().Fail(0x12, sim::DriveZebTable::kBadRequest);
                      TCmdLineView& first = *table.Rows()[0];
                      first.FValueEdit->SetText("30");
                      table.RowChanged(*first.FValueEdit);
                      return table;
                    },
                    "Command 1 of the position table could not be written to",
                    "Vesk error: 2 (the drive refused it)",
                    {kAskSaveInDrive, kAskSaveToFile, kAskIOControl}},
        EditionCase{"TableWindowSettings", test::TEditionDrive::kTable,
                    [](EditionDrive& edition) -> TForm& {
                      TZebAppForm& table = OpenTableWindow(edition);
                      edition.drive.ZebTable().Fail(0x11, sim::DriveZebTable::kBadRequest);
                      table.AxisNameEdt->SetText("Lift");
                      table.SettingParamChanged(*table.AxisNameEdt);
                      return table;
                    },
                    "The settings of the position table could not be written to",
                    "Vesk error: 2 (the drive refused it)",
                    {kAskSaveInDrive, kAskSaveToFile, kAskIOControl}},
        EditionCase{"TableWindowSequence", test::TEditionDrive::kTable,
                    [](EditionDrive& edition) -> TForm& {
                      TZebAppForm& table = OpenTableWindow(edition);
                      edition.drive.ZebTable().Fail(0x15, sim::DriveZebTable::kBadRequest);
                      table.CmdSeqEdt->SetText("1, 2");
                      table.CmdSeqEdtExit();
                      return table;
                    },
                    "The sequence could not be written to", "Vesk error: 2 (the drive refused it)",
                    {kAskIOControl}},
        EditionCase{"EditionWindowEntry", test::TEditionDrive::kConfigurator,
                    [](EditionDrive& edition) -> TForm& {
                      TZebConfiguratorAppForm& window = edition.window;
                      edition.table.Refuse(0x07, 0x85);
                      window.ListView->UserSelect({0}, 0);
                      window.CommandNameEdt->SetText("Far Out");
                      window.CommandNameEdtExit();
                      return window;
                    },
                    "Entry 1 of the command table could not be written to",
                    "Vesk error: 133 (the drive refused it)",
                    {kAskUnsentEntry}}),
    [](const auto& edition_case) { return std::string(edition_case.param.name); });

TEST_P(EditionDriveErrorBoxTest, NamesTheOperationAndTheDriveInABoxOfTheWindow) {
  LoginToDrive([this](TZebConfiguratorAppForm& window) {
    EditionDrive edition{window, drive_, table_, [&](const std::function<bool()>& done) {
                           return RunUntil(window, done);
                         }};
    const size_t shown = run_.dialogs.Messages().size();
    run_.dialogs.ExpectMessage(GetParam().failed, mrOk);
    TForm& source = GetParam().act(edition);
    ASSERT_TRUE(RunUntil(window, [&] { return run_.dialogs.Messages().size() > shown; }));
    const TDevice& device = MainForm->System().DeviceManager().GetDeviceAtIndex(0);
    EXPECT_EQ(run_.dialogs.Messages().back(), std::string(GetParam().failed) + " " +
                                                  device.DescriptiveName() + ": " +
                                                  GetParam().error);
    EXPECT_EQ(run_.dialogs.MessageCaptions().back(), source.Caption());
    EXPECT_NE(source.Caption(), RequireApplication().Title());
    before_close_ = [this] {
      for (const char* question : GetParam().closing) run_.dialogs.ExpectMessage(question, mrNo);
    };
  });
}

}  // namespace
}  // namespace tav
