// The curve list of a drive that the program opened: its actions that open the curve wizard,
// the setpoint table and the script debugger, and the drive's curves in the configuration file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "curves/forms/curve_data_view_form.h"
#include "curves/forms/wizard_form.h"
#include "data/config/configuration_transfer.h"
#include "data/modules/module_service.h"
#include "device/config/mod_check_form.h"
#include "runtime/msg_dlg_types.h"
#include "script/paths/program_path.h"
#include "script/tasks/script_task_interface.h"
#include "script/tasks/script_task_manager.h"
#include "scripting/debugger/scr_view.h"
#include "scripting/debugger/script_debugger.h"
#include "tests/app/forms/tree_app_form_curves_fixture.h"
#include "ui/application.h"
#include "ui/desktop.h"

namespace tav {
namespace {

using CurveNames = std::vector<std::string>;
using sim::CurveImage;

// Runs against a simulated drive whose memory is seeded before the login, so that the program
// meets those curves when it opens the drive. A test then acts inside a callback, on the list form
// through WithList or on the tree window through WithWindow, and compares the service's lists with
// the drive's memory and requests. Expected dialogs are queued before the action that opens them.
// Transfers go on after the action returns, so results are checked only once RunUntil has seen the
// service or the configuration transfer idle.
class TreeAppFormCurveListTest : public test::TreeAppFormCurvesFixture {
 protected:
  // After the login, once the curve service has started, check runs with the window.
  void WithWindow(const std::function<void(TTreeAppForm&, TCurveService&)>& check) {
    LoginThen("service", sim::SimulatedDrive::kServicePassword, [check](TTreeAppForm& window) {
      Settle(window);
      auto& service =
          dynamic_cast<TCurveService&>(window.CurrentDevice()->GetService("CurveService"));
      // A started service can still be busy with a transfer, so both conditions are needed before
      // check may change or compare the lists.
      RunUntil([&] { return service.GetServiceStatus() >= ssStarted && service.IsIdle(); });
      check(window, service);
    });
    // Catches an expected dialog that never came up, even if check itself did not ask.
    EXPECT_EQ(run_.dialogs.Verify(), "");
  }
  // The number of curve saves (90 0D) the drive has been asked for.
  size_t Saves() const {
    // The local copy makes begin and end iterators of one and the same vector.
    const std::vector<std::string> requests = drive_.Requests();
    return static_cast<size_t>(
        std::count_if(requests.begin(), requests.end(), [](const std::string& request) {
          // A search backwards from position 0 can match only at the start: 90 0D 01 counts, 01 90
          // 0D does not.
          return request.rfind(std::string("\x90\x0D", 2), 0) == 0;
        }));
  }
  // Queue this before the action runs. The cast to a reference throws if the form that opens is of
  // another class.
  void ExpectItemSelection() {
    run_.dialogs.ExpectModal(
        "ModCheckForm", [](TForm& form) { dynamic_cast<TModCheckForm&>(form).Button1->Click(); });
  }
  // Runs a configuration transfer of the tree window to its end.
  static void Transfer(TTreeAppForm& window, TAction& action) {
    // The selection comes before Update, so that the enabled state is worked out for the drive's
    // own node.
    window.SelectPath(DevicePath());
    action.Update();
    // A failed assertion leaves only this function; the calling test goes on with its next checks.
    ASSERT_TRUE(action.Enabled());
    action.Execute();
    const TConfigurationTransfer& transfer =
        dynamic_cast<TModuleService&>(*window.Service("ModuleService")).Configuration();
    // Execute returns while the transfer is still running, so the outcome can be judged only after
    // this wait.
    RunUntil([&transfer] { return transfer.Mode() == TConfigurationTransfer::cmIdle; });
  }
  // A stored download curve of the drive's type with the ID and setpoints.
  static std::string StoredCurve(int id, const std::string& name, const std::string& setpoints,
                                 int count) {
    // The count must equal the number of values in setpoints, which nothing here checks: "1000 0"
    // goes with 2. The name is placed between single quotes unescaped, so it must not contain one.
    return "[D /Info [D /Type 'Curves' /Version 3 /Name '" + name + "' /Path 'Curves'] /Data [D "
           "/Info [D /DataOffset 70 /ObjType 2819 /NoOfSetPoints " + std::to_string(count) +
           " /DataTypeSize 4 /CurveName '" + name + "' /ID " + std::to_string(id) +
           " /XLength 100000 /XDimUUID 4 /YDimUUID 5 /WizardType 1024 /WizardPar1 0 "
           "/WizardPar2 0 /WizardPar3 0 /WizardPar4 0 /WizardPar5 0 /WizardPar6 0 /WizardPar7 0 "
           "/Downloaded #1] /Data [A " + setpoints + "]]]";
  }
};

TEST_F(TreeAppFormCurveListTest, TheListsActionsOpenTheWizardTheTableAndTheJoin) {
  block_.Seed(drive_.Memory(), {CurveImage(1, "Lift", {0, 50, 100})});
  WithList([this](TCurveService& service, TCurveListViewForm& form) {
    // Nothing selected: the table does not open.
    form.DownloadCurveView->SetFocus();
    // Enabled reflects the selection as of the last Update, hence the call before each check.
    form.EditCurveValues->Update();
    EXPECT_FALSE(form.EditCurveValues->Enabled());
    EXPECT_TRUE(form.EditCurveValues->Execute() == false || run_.dialogs.Verify().empty());

    Select(*form.DownloadCurveView, {0});
    run_.dialogs.ExpectModal("CurveDataViewForm", [](TForm& window) {
      auto& table = dynamic_cast<TCurveDataViewForm&>(window);
      EXPECT_EQ(table.Caption(), "Lift");
      // One row more than the curve's three setpoints.
      EXPECT_EQ(table.CurveDataSgr->RowCount(), 4);
      // Setting a result ends the modal window; without it Execute would not return.
      table.SetModalResult(mrCancel);
    });
    form.EditCurveValues->Update();
    EXPECT_TRUE(form.EditCurveValues->Execute());
    EXPECT_EQ(run_.dialogs.Verify(), "");

    // A curve made by hand: the wizard shows its properties.
    service.GetDownloadCurve(0)->SetWizardType(service.GetDownloadCurve(0)->GetManualWizardType());
    // Starts at 0, which is not the curve's ID, so a wizard that never opened fails the comparison
    // with 1 below.
    int offered_id = 0;
    run_.dialogs.ExpectModal("WizardForm", [&offered_id](TForm& window) {
      auto& wizard = dynamic_cast<TWizardForm&>(window);
      offered_id = wizard.CurveIDEdt->Value();
      wizard.CancelBtn->Click();
    });
    Run(form, *form.EditProperties);
    EXPECT_EQ(run_.dialogs.Verify(), "");
    EXPECT_EQ(offered_id, 1);
    EXPECT_EQ(DownloadNames(service), (CurveNames{"Lift"}));

    // Two segments that meet: joined after the wizard, without a question.
    {
      // The inner block closes the bracket before the form is shown again and the new curves are
      // selected.
      TUpdateBracket bracket(service.Provider());
      int32_t index = 0;
      for (const auto& [name, setpoints] : {std::pair{"A", std::vector<int32_t>{0, 10, 20}},
                                            std::pair{"B", std::vector<int32_t>{20, 30}}}) {
        std::unique_ptr<TCurve> made = MakeCurve(service, 2 + index, name, setpoints);
        // Taken before the move, which leaves made empty; from then on the list owns the curve.
        TCurve& curve = *made;
        service.InsertEditCurve(std::move(made), index++);
        curve.SetWizardType(curve.GetManualWizardType());
        // The length is 0.1 for each interval: 0.2 for A with three setpoints and 0.1 for B with
        // two, so both have the same spacing.
        curve.SetXLength(0.1 * static_cast<double>(setpoints.size() - 1));
      }
    }
    Shown(form);
    Select(*form.HelpCurveView, {0, 1});
    run_.dialogs.ExpectModal("WizardForm", [](TForm& window) {
      auto& wizard = dynamic_cast<TWizardForm&>(window);
      // Stops as soon as the wizard has a result; the limit of six clicks keeps a page that does
      // not advance from looping forever.
      for (int page = 0; page < 6 && wizard.ModalResult() == mrNone; ++page) {
        wizard.NextBtn->Click();
      }
    });
    form.JoinCurves->Update();
    Run(form, *form.JoinCurves);
    // A and B stay in the list and the joined curve follows them at index 2.
    ASSERT_EQ(service.GetHelpCurveCount(), 3);
    const TCurve& joined = *service.GetHelpCurve(2);
    // The shared value 20 is kept once: 3 + 2 - 1 = 4 setpoints, namely 0, 10, 20 and 30.
    EXPECT_EQ(joined.GetNoOfSetPoints(), 4);
    EXPECT_EQ(joined.GetLastRawValue(), 30);
  });
}

// Ctrl held while the upload starts: the reader runs under the script debugger, which halts at
// its start; run on, the upload ends as a plain one does.
TEST_F(TreeAppFormCurveListTest, CtrlHeldRunsTheTransferUnderTheDebugger) {
  block_.Seed(drive_.Memory(), {CurveImage(1, "Lift", {0, 50, 100})});
  WithList([this](TCurveService& service, TCurveListViewForm& form) {
    run_.dialogs.ExpectMessage("The upload process will delete all the curves", mrYes);
    auto& desktop = dynamic_cast<TRecordingDesktop&>(RequireApplication().Desktop());
    // Held only around Execute, so that the later Run action does not see the key.
    desktop.SetHeldKeys(ssCtrl);
    form.Upload->Update();
    EXPECT_TRUE(form.Upload->Execute());
    desktop.SetHeldKeys(0);
    TScriptTaskInterface* task = nullptr;
    // Other script tasks may be listed too; the one wanted is the one that has a debugger.
    RunUntil([&task] {
      for (int32_t i = 0; i < ScriptTaskManager->GetCount(); ++i) {
        if (ScriptTaskManager->GetTask(i)->GetDebugger()) task = ScriptTaskManager->GetTask(i);
      }
      return task != nullptr;
    });
    auto& debugger = dynamic_cast<TScriptDebugger&>(*task->GetDebugger());
    // Run is given only after the halt, since the script has to be stopped before it can be
    // continued.
    RunUntil([&] { return debugger.Model().Change() == mcHalted; });
    EXPECT_NE(debugger.View()->Caption().find("CurveReader"), std::string::npos)
        << debugger.View()->Caption();
    // While the reader is halted its transfer counts as unfinished.
    EXPECT_FALSE(service.IsIdle());
    debugger.View()->RunAction->Execute();
    RunUntil([&service] { return service.IsIdle(); });
    EXPECT_EQ(DownloadNames(service), (CurveNames{"Lift"}));
    debugger.View()->Close();
  });
}

TEST_F(TreeAppFormCurveListTest, AnOnlineExportOfUndownloadedCurvesIsRefusedAndSavesNothing) {
  block_.Seed(drive_.Memory(), {CurveImage(2, "Feed", {5, -5})});
  WithWindow([this](TTreeAppForm& window, TCurveService& service) {
    {
      TUpdateBracket bracket(service.Provider());
      // Feed comes from the drive itself; Spare exists only in the list and is what makes the
      // export refuse.
      AddDownloadCurve(service, 1, "Spare", {1, 2});
    }
    run_.dialogs.ExpectFileDialog(run_.data_home.Path("drive"));
    ExpectItemSelection();
    run_.dialogs.ExpectMessage(
        "The curves in the download window are not downloaded in the controller!\r"
        "Download the curves into the controller before you export the configuration!",
        mrOk);
    Transfer(window, *window.AcSave2);
  });
  // The dialog was given the name without its extension, so the file to look for is drive.tvk.
  EXPECT_FALSE(run_.data_home.Exists("drive.tvk"));
}

// A configuration file with two download curves, imported online: they replace the list once and
// a single download ends the import.
TEST_F(TreeAppFormCurveListTest, AnOnlineImportReplacesTheListAndDownloadsItOnce) {
  block_.Seed(drive_.Memory(), {CurveImage(2, "Feed", {5, -5})});
  run_.data_home.WriteFile(
      "curves.tvk",
      "[D /Info [D /Type 'Tavrio configuration' /Version 3 /Trees [A] /L1PW '' /L2PW '']\n"
      " /Items [A " + StoredCurve(4, "Lift", "0 500 1000", 3) + "\n " +
          StoredCurve(3, "Drop", "1000 0", 2) + "]]");
  WithWindow([this](TTreeAppForm& window, TCurveService& service) {
    {
      TUpdateBracket bracket(service.Provider());
      AddDownloadCurve(service, 7, "Spare", {1, 2});
    }
    // Taken just before the import, so that saves made earlier do not count.
    const size_t saves = Saves();
    run_.dialogs.ExpectFileDialog(ProgramPath(run_.data_home.Path("curves.tvk")));
    ExpectItemSelection();
    run_.dialogs.ExpectMessage("The configuration was imported.", mrOk);
    Transfer(window, *window.AcOpen2);
    // The configuration transfer can be idle while the curve service is still downloading; the
    // saves are counted after both have ended.
    RunUntil([&service] { return service.IsIdle(); });
    // The order is that of the file, ID 4 before ID 3, and neither Feed nor Spare is left.
    EXPECT_EQ(DownloadNames(service), (CurveNames{"Lift", "Drop"}));
    // Two curves but one save: a download for each curve would add 2.
    EXPECT_EQ(Saves(), saves + 1);
    EXPECT_TRUE(service.AllCurvesDownloaded());
    // Read from the drive's memory, not from the list: a Feed left behind there would make it
    // three.
    EXPECT_EQ(block_.Curves(drive_.Memory()).size(), 2U);
  });
}

}  // namespace
}  // namespace tav
