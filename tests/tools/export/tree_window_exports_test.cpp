// The device tree window's commands that export, document and print the drive's parameter tree,
// and the selection of the raw-data export.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "device/config/check_tree.h"
#include "device/devices/device.h"
#include "script/paths/program_path.h"
#include "tests/tools/export/export_drive_fixture.h"
#include "tools/export/parameter_tree_print.h"
#include "tools/export/raw_data_check_form.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/printing/recording_printer.h"

namespace tav {
namespace {

// Dialogs are scripted: a test queues the answers it expects before it executes a command, because
// the command may open them at once.
class TreeWindowExportsTest : public test::ExportDriveFixture {
 protected:
  // The user clicks the node twice: once to select it, once to toggle it.
  static void Toggle(TRawDataCheckForm& form, TTreeNode* node) {
    form.TreeView->UserMouseDown(node);
    form.TreeView->UserMouseDown(node);
  }
  // Looks at the root, its first child and that child's direct children, and returns null when no
  // caption matches exactly.
  static TTreeNode* Node(const TRawDataCheckForm& form, const std::string& caption) {
    TTreeNode* root = form.TreeView->Item(0);
    if (caption == root->Text()) return root;
    TTreeNode* parameters = root->Item(0);
    if (caption == parameters->Text()) return parameters;
    for (int i = 0; i < parameters->Count(); ++i) {
      if (parameters->Item(i)->Text() == caption) return parameters->Item(i);
    }
    return nullptr;
  }
  // The raw-data export with the choice the user makes in the selection form.
  void ExportRawData(const std::function<void(TRawDataCheckForm&)>& choose,
                     const std::string& file) {
    // The form's answer is queued ahead of the file dialog's, in the order the user meets them.
    // The choice is captured by value, and the form then closes with OK whatever was chosen.
    run_.dialogs.ExpectModal("RawDataCheckForm", [choose](TForm& form) {
      choose(dynamic_cast<TRawDataCheckForm&>(form));
      form.SetModalResult(mrOk);
    });
    // An empty name means that no file dialog is expected, as when nothing is left to export.
    if (!file.empty()) run_.dialogs.ExpectFileDialog(file);
    // The action's enabled state is worked out by Update, so it is refreshed before it is read.
    window_->ExportRawDataAct->Update();
    ASSERT_TRUE(window_->ExportRawDataAct->Enabled());
    window_->ExportRawDataAct->Execute();
    EXPECT_EQ(run_.dialogs.Verify(), "");
  }
  // Searches the direct entries and not their submenus. A missing caption is recorded as a failure
  // and gives null, which the caller has to check before using the result.
  static TMenuItem* SubMenu(TMenuItem& menu, const std::string& caption) {
    for (int i = 0; i < menu.Count(); ++i) {
      if (menu.Items(i)->Caption() == caption) return menu.Items(i);
    }
    ADD_FAILURE() << "no menu " << caption;
    return nullptr;
  }
};

TEST_F(TreeWindowExportsTest, TheRawDataExportWritesTheChosenParameters) {
  WithDrive([this](TParameterService&, TVariableService&) {
    const std::string file = run_.UserFile("changed.pvl");
    ExportRawData(
        [](TRawDataCheckForm& form) {
          EXPECT_EQ(form.TreeView->Item(0)->Count(), 1);  // no curves, no command table
          Toggle(form, Node(form, "Changed Parameters Only"));
        },
        file);
    EXPECT_EQ(ReadFile(file), ReadFile(GoldenFile("changed.pvl")));
  });
}

TEST_F(TreeWindowExportsTest, WithTheRootUncheckedTheRawDataExportWritesNoFile) {
  WithDrive([this](TParameterService&, TVariableService&) {
    // The form is still confirmed with OK here; unchecking the root is what keeps the file dialog
    // from appearing.
    ExportRawData([](TRawDataCheckForm& form) { Toggle(form, Node(form, "Export Raw Data")); },
                  "");
    EXPECT_FALSE(std::filesystem::exists(run_.UserFile("changed.pvl")));
  });
}

TEST_F(TreeWindowExportsTest, AllParametersRunsAsAJobOfTheParameterService) {
  WithDrive([this](TParameterService& parameters, TVariableService&) {
    const std::string file = run_.UserFile("all.pvl");
    // The stream below does not create folders: without this the earlier file would silently not
    // be written, and the question about overwriting would not come.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    { std::ofstream(file) << "an earlier file"; }
    run_.dialogs.ExpectFileDialog(file);
    run_.dialogs.ExpectMessage("already exists", mrYes);
    window_->SaveParameterAct->Execute();
    // Execute merely starts the job, so the loop has to run until the shared exporter is idle
    // before the file can be compared.
    RunUntil([&] { return MainForm->ParameterTreePrint().State() == 0; });
    EXPECT_EQ(ReadFile(file), ReadFile(GoldenFile("all.pvl")));

    // A job that fails keeps the file it was to replace.
    { std::ofstream(file) << "an earlier file"; }
    // Makes the value of 1234h unreadable for the export, so the job fails after the user has
    // already agreed to replace the file.
    parameters.GetParameter(4660)->ClearFlag(pfValid);
    run_.dialogs.ExpectFileDialog(file);
    run_.dialogs.ExpectMessage("already exists", mrYes);
    run_.dialogs.ExpectMessage("Parameter not valid", mrOk);
    window_->SaveParameterAct->Execute();
    // Waits for the message itself, since checking the dialogs earlier could find it still
    // outstanding. The list is searched because the questions about overwriting are messages too.
    RunUntil([this] {
      const std::vector<std::string>& shown = run_.dialogs.Messages();
      return std::find(shown.begin(), shown.end(), "Parameter not valid") != shown.end();
    });
    EXPECT_EQ(run_.dialogs.Verify(), "");
    EXPECT_EQ(ReadFile(file), "an earlier file");
  });
}

TEST_F(TreeWindowExportsTest, TheUpidListIsOfferedWhileParameter1377AsksForIt) {
  WithDrive([this](TParameterService& parameters, TVariableService&) {
    window_->CreateUPIDList->Update();
    EXPECT_FALSE(window_->CreateUPIDList->Enabled());
    // The command reads the parameter when it is updated: disabled before the change, enabled with
    // the value 16.
    SetRaw(*parameters.GetParameter(1377), 16);
    window_->CreateUPIDList->Update();
    ASSERT_TRUE(window_->CreateUPIDList->Enabled());
    const std::string file = run_.UserFile("upids.csv");
    run_.dialogs.ExpectFileDialog(file);
    window_->CreateUPIDList->Execute();
    // The list is read straight after Execute, without running the loop: unlike the value file, it
    // is complete when the command returns.
    const std::string list = ReadFile(file);
    EXPECT_TRUE(list.starts_with("@FileType,UPID_LIST\r\n@FormatVersion,1\r\n\r\n"));
    EXPECT_NE(list.find("\r\n2000h,2001h,Drive\\Tag\r\n"), std::string::npos);
  });
}

// Manuals > "Parameters and Variables": a layer's reference is named by the drive's text for the
// layer when that is a plain file name, else by its default name.
TEST_F(TreeWindowExportsTest, TheManualsMenuWritesEachLayersReferenceAndOpensIt) {
  WithDrive([this](TParameterService& parameters, TVariableService&) {
    // "../OS" holds a path separator and so is no plain file name; the first layer falls back to
    // OSTree.htm, while the second keeps its own text and becomes Motion.htm.
    TParameter& os_title = *parameters.GetParameter(1300);
    os_title.SetStringValue("../OS");
    os_title.ApplyValue();
    TMenuItem* references = SubMenu(*window_->ManualsMenu, "Parameters and Variables");
    ASSERT_NE(references, nullptr);
    ASSERT_EQ(references->Count(), 4);
    const std::string folder = LinuxPath(MainForm->Folders().AppDataDir + "DOC\\RefDoc\\");
    auto& desktop = dynamic_cast<TRecordingDesktop&>(RequireApplication().Desktop());
    // Both references use the same exporter, which runs one job at a time, so the loop waits for
    // it to become idle before the next click.
    for (int i = 0; i < 2; ++i) {
      references->Items(i)->Click();
      RunUntil([&] { return MainForm->ParameterTreePrint().State() == 0; });
    }
    const std::vector<std::string> files{folder + "OSTree.htm", folder + "Motion.htm"};
    EXPECT_EQ(desktop.Opened(), files);
    EXPECT_NE(ReadFile(files[1]).find("<p><h2>Parameters of Motion:</h2></p>"), std::string::npos);
    // A reference holds its own layer alone: the heading of the first layer must not turn up in
    // the second file.
    EXPECT_EQ(ReadFile(files[1]).find("Parameters of Basic OS"), std::string::npos);
  });
}

TEST_F(TreeWindowExportsTest, TheParameterListPrintsItsDevicesTree) {
  WithDrive([this](TParameterService&, TVariableService&) {
    window_->FilePrint->Update();
    EXPECT_FALSE(window_->FilePrint->Enabled());  // no parameter list shown
    // Selecting a directory below Parameters shows a parameter list, which is what enables the
    // print command.
    window_->SelectPath("Project:\\\\" + window_->CurrentDevice()->GetDisplayName() +
                        "\\Parameters\\Motor");
    window_->FilePrint->Update();
    ASSERT_TRUE(window_->FilePrint->Enabled());
    run_.dialogs.ExpectPrintDialog(true);
    window_->FilePrint->Execute();
    auto& printer = dynamic_cast<TRecordingPrinter&>(RequireApplication().Printer());
    RunUntil([&] { return printer.JobsEnded() == 1; });
    // The title names the device's whole tree although the Motor directory is selected.
    EXPECT_EQ(printer.JobTitle(), window_->CurrentDevice()->Caption() + "/Parameters");
  });
}

TEST(RawDataCheckFormTest, OptionsFollowTheirBoxAndAnUnmarkedNodeCannotBeChosen) {
  TApplication application;
  TScriptedDialogs dialogs;
  application.SetDialogs(&dialogs);
  TRawDataCheckForm form(nullptr);
  // Without services to take data from, the nodes stay unmarked, which is the state the first
  // clicks need.
  form.Init(nullptr, nullptr, nullptr);
  EXPECT_EQ(form.Caption(), "Select the data to be exported.");
  TTreeNode* parameters = form.TreeView->Item(0)->Item(0);
  // One message is expected for two clicks, as the first click just selects the node and the
  // second tries to toggle it.
  dialogs.ExpectMessage("Unknown state index!", mrOk);
  form.TreeView->UserMouseDown(parameters);
  form.TreeView->UserMouseDown(parameters);
  EXPECT_EQ(dialogs.Verify(), "");
  EXPECT_FALSE(form.IsParametersSelected());

  // As with a parameter service: unchecking "Parameters" unchooses both options, checking it again
  // chooses "All Parameters".
  parameters->SetStateIndex(ckChecked);
  // A single click toggles here because the node is still selected from the clicks above.
  form.TreeView->UserMouseDown(parameters);
  EXPECT_EQ(parameters->Item(0)->StateIndex(), ckNotChosen);
  EXPECT_EQ(parameters->Item(1)->StateIndex(), ckNotChosen);
  EXPECT_FALSE(form.IsExportSelected());  // nothing left checked under the root
  form.TreeView->UserMouseDown(parameters);
  EXPECT_TRUE(form.IsAllParametersSelected());
  EXPECT_TRUE(form.IsExportSelected());
  // The selection moves to the other option with the first click, so it takes a second one to
  // choose it. The two options exclude each other, and choosing this one releases "All
  // Parameters".
  form.TreeView->UserMouseDown(parameters->Item(1));
  form.TreeView->UserMouseDown(parameters->Item(1));
  EXPECT_FALSE(form.IsAllParametersSelected());
  EXPECT_EQ(parameters->Item(1)->StateIndex(), ckChosen);
}

}  // namespace
}  // namespace tav
