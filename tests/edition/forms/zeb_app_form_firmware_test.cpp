#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/objects/ref_obj_manager.h"
#include "script/paths/program_path.h"
#include "script/tasks/script_task.h"
#include "script/tasks/script_task_manager.h"
#include "tests/edition/forms/zeb_app_form_fixture.h"
#include "tests/script/recording_debugger.h"
#include "tests/support/temp_folder.h"
#include "ui/desktop.h"

namespace tav {
namespace {

class ZebAppFormFirmwareTest : public test::ZebAppFormFixture {
 protected:
  // A downloaded script runs in its own folder, which the test removes.
  // The ended scripts' tasks go with the autorelease pool, as in the program's idle time.
  ~ZebAppFormFirmwareTest() override {
    std::filesystem::current_path(folder_before_);
    RefObjManager.ReleasePool();
  }

  // Runs the action with the Ctrl key held or not.
  static void Execute(TAction& action, bool ctrl) {
    auto& desktop = dynamic_cast<TRecordingDesktop&>(RequireApplication().Desktop());
    desktop.SetHeldKeys(ctrl ? ssCtrl : 0);
    action.Update();
    ASSERT_TRUE(action.Enabled());
    action.Execute();
    desktop.SetHeldKeys(0);
  }
  bool Logged(const std::string& text) {
    return PumpUntil([&] {
      const Strings lines = LinesOf("[0000] ***INFO: ");
      return std::find(lines.begin(), lines.end(), text) != lines.end();
    });
  }
  // No script runs any more; the ended ones go with the pool, as in the program's idle time.
  bool ScriptsEnded() {
    return PumpUntil([] {
      RefObjManager.ReleasePool();
      return ScriptTaskManager->GetActiveCount() == 0;
    });
  }
  // Under the debugger a script halts at its start; the user runs it on.
  void RunOnFromTheBreak() {
    auto& calls = debuggers_.Calls();
    ASSERT_TRUE(PumpUntil(
        [&] { return std::find(calls.begin(), calls.end(), "NotifyBreak") != calls.end(); }));
    dynamic_cast<TScriptTask&>(*debuggers_.LastTask()).Run();
  }
  bool Debugged() {
    const auto& calls = debuggers_.Calls();
    return std::find(calls.begin(), calls.end(), "NotifyStart") != calls.end();
  }

  const std::filesystem::path folder_before_ = std::filesystem::current_path();
  test::TRecordingDebuggerFactory debuggers_;
  test::TTempFolder folder_;
};

// Before any drive is open: the chosen script runs beside its files, under the debugger while
// Ctrl is held.
TEST_F(ZebAppFormFirmwareTest, TheDownloadRunsTheChosenScriptDebuggedWithCtrl) {
  for (bool ctrl : {false, true}) {
    SCOPED_TRACE(ctrl);
    const std::string text = ctrl ? "debugged download" : "plain download";
    folder_.WriteFile("download.sct", "[B '" + text + "' log ]");
    debuggers_.Calls().clear();
    dialogs_.ExpectFileDialog(ProgramPath(folder_.Path("download.sct")));
    Execute(*form_->DownloadFirmwareAct, ctrl);
    if (ctrl) RunOnFromTheBreak();
    ASSERT_TRUE(Logged(text));
    EXPECT_EQ(Debugged(), ctrl);
    ASSERT_TRUE(ScriptsEnded());
  }
  // A file without a script: its error in a box, nothing runs.
  folder_.WriteFile("broken.sct", "[B 'unclosed' log ");
  dialogs_.ExpectFileDialog(ProgramPath(folder_.Path("broken.sct")));
  dialogs_.ExpectMessage("", mrOk);
  Execute(*form_->DownloadFirmwareAct, false);
  // Cancel runs nothing.
  dialogs_.ExpectFileDialog("");
  Execute(*form_->DownloadFirmwareAct, false);
}

// A script that fails as it runs shows its error, as the tree window's Install Firmware does.
TEST_F(ZebAppFormFirmwareTest, TheDownloadShowsTheErrorOfAScriptThatFailsAsItRuns) {
  folder_.WriteFile("refused.sct", "[B 'The image is for another drive.' raise ]");
  dialogs_.ExpectFileDialog(ProgramPath(folder_.Path("refused.sct")));
  dialogs_.ExpectMessage("The image is for another drive.", mrOk);
  Execute(*form_->DownloadFirmwareAct, false);
  EXPECT_TRUE(PumpWithLoop([this] { return dialogs_.Verify().empty(); }));
  ASSERT_TRUE(ScriptsEnded());
}

TEST_F(ZebAppFormFirmwareTest, TheInstallationHandsTheImageToTheStatusService) {
  Bound();
  for (bool ctrl : {false, true}) {
    SCOPED_TRACE(ctrl);
    const std::string image = ctrl ? "debugged.H86" : "plain.H86";
    debuggers_.Calls().clear();
    dialogs_.ExpectFileDialog(image);
    Execute(*form_->SetupAct, ctrl);
    if (ctrl) RunOnFromTheBreak();
    // The program folder's installation script names the file it checks.
    ASSERT_TRUE(Logged("Load.sct: checking " + image));
    EXPECT_EQ(Debugged(), ctrl);
    ASSERT_TRUE(ScriptsEnded());
  }
}

}  // namespace
}  // namespace tav
