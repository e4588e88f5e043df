// The commands of the device tree window that exchange files with the user or hand work to a
// script, on a drive: configuration import and export at the guest's and the user's level, the
// installation script, and the start of the drive image scripts of the program's archive (what
// they save and load: drive_image_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/tree_app_form.h"
#include "data/config/configuration_transfer.h"
#include "data/modules/module_service.h"
#include "device/config/mod_check_form.h"
#include "runtime/debug/debug_filter.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/forms/debug_memo.h"
#include "runtime/forms/debug_window.h"
#include "script/paths/program_path.h"
#include "script/storage/sl_archive.h"
#include "script/storage/sl_archive_entry.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "script/tasks/script_task_interface.h"
#include "script/tasks/script_task_manager.h"
#include "scripting/debugger/script_debugger.h"
#include "tests/app/forms/tree_app_form_fixture.h"
#include "ui/application.h"
#include "ui/desktop.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

constexpr char kInfo[] = "[0000] ***INFO: ";
constexpr char kImportedMessage[] = "The configuration was imported";

class TreeAppFormCommandsTest : public testing::Test, public test::TreeAppFormFixture {
 protected:
  // The information lines the debug log got since the run began, without their prefix.
  static Strings Logged() {
    Strings logged;
    const TStrings& lines = ProgramForms.DebugWindow->DebugMemo->Lines();
    for (int i = 0; i < lines.Count(); ++i) {
      if (lines[i].starts_with(kInfo)) logged.push_back(lines[i].substr(sizeof(kInfo) - 1));
    }
    return logged;
  }
  // Runs the loop until the scripts logged that many lines or the debug log got an error.
  static void RunUntilLogged(size_t count) {
    const TStrings& lines = ProgramForms.DebugWindow->DebugMemo->Lines();
    RunUntil([&] {
      for (int i = 0; i < lines.Count(); ++i) {
        if (lines[i].find("***ERROR") != std::string::npos) return true;
      }
      return Logged().size() >= count;
    });
  }
  // Shows the information lines, which the scripts write, in the debug log.
  static void LogScripts() {
    DebugManager->SetDebugMode(true);
    DebugManager->Filters().Filters().push_back({"information", 0, 0xFFFF, faAllow});
  }

  // A drive image of that name whose data dictionary names the restore script; its program path.
  std::string Image(const std::string& name, const std::string& restore_script) {
    run_.data_home.WriteFile(name + ".stx",
                             "[D /InfoBlock [D /ImportFileName '" + restore_script + "' ] ]");
    const std::string image = ProgramPath(run_.data_home.Path(name + ".cln"));
    const auto archive = MakeRef<TSLArchive>(image, false);
    const auto entry = MakeRef<TSLArchiveEntry>(*archive, "DataDict");
    entry->SetData(CurrentStorageManager()
                       .GetObjectForReading(ProgramPath(run_.data_home.Path(name + ".stx")))
                       ->GetData());
    archive->AddEntry(entry.Get());
    archive->Write();
    return image;
  }

  void ExpectItemSelection() {
    run_.dialogs.ExpectModal("ModCheckForm", [](TForm& form) {
      dynamic_cast<TModCheckForm&>(form).Button1->Click();
    });
  }
};

// Every Save Image runs a copy of the archive's script read with positions: Ctrl debugs one, whose
// breakpoint a plain run meanwhile passes. Each run asks for the image file, and Cancel ends it.
TEST_F(TreeAppFormCommandsTest, CtrlDebugsSaveImageWhileAPlainRunOfItsScriptGoesThrough) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    auto& desktop = dynamic_cast<TRecordingDesktop&>(RequireApplication().Desktop());
    desktop.SetHeldKeys(ssCtrl);
    window.Backup->Execute();
    desktop.SetHeldKeys(0);
    TScriptTaskInterface* task = nullptr;
    for (int32_t i = 0; i < ScriptTaskManager->GetCount(); ++i) {
      if (ScriptTaskManager->GetTask(i)->GetDebugger()) task = ScriptTaskManager->GetTask(i);
    }
    ASSERT_NE(task, nullptr);
    auto& debugger = dynamic_cast<TScriptDebugger&>(*task->GetDebugger());
    RunUntil([&] { return debugger.Model().Change() == mcHalted; });
    TScrView& view = *debugger.View();
    EXPECT_EQ(view.Caption(), "ScriptDebugger - [ExportToCloneFile]");
    EXPECT_EQ(view.ScriptPgCtrl->Pages(0)->Caption(), "ExportToCloneFile.sct");
    const uint16_t id = debugger.Model().CurrentID();
    const std::string text = StoredScriptText(
        CurrentStorageManager().StorageIDs().GetIDInfo(id).Name);
    // As the archive stores it: the text of its source, comments and lines kept.
    ASSERT_TRUE(text.starts_with("% Saves the image of a drive (Controller > Save Image...)"));
    const auto font_at = [&](size_t offset) {
      return view.EditForID(id).Attributes(view.EditPosition(id, static_cast<int32_t>(offset)));
    };
    EXPECT_TRUE((font_at(text.find("/DeviceName")).Style & fsBold) != 0);
    const size_t dialog = text.find("FileDialog");
    debugger.Model().ToggleBreak(id, static_cast<int32_t>(dialog));
    EXPECT_EQ(font_at(dialog).Color, clRed);

    run_.dialogs.ExpectFileDialog("");
    window.Backup->Execute();
    RunUntil([this] { return run_.dialogs.Verify().empty(); });  // the plain run has asked
    EXPECT_TRUE(task->IsActive());

    view.RunAction->Execute();
    RunUntil([&] { return debugger.Model().Change() == mcHalted; });
    EXPECT_TRUE((font_at(dialog).Style & fsBold) != 0);
    run_.dialogs.ExpectFileDialog("");
    view.RunAction->Execute();
    RunUntil([this] { return run_.dialogs.Verify().empty(); });
    view.Close();  // freed with its debugger, or at once once that has gone
  });
}

TEST_F(TreeAppFormCommandsTest, AGuestSavesNoImage) {
  LoginThen("guest", "", [](TTreeAppForm& window) {
    Settle(window);
    window.Backup->Update();
    EXPECT_FALSE(window.Backup->Enabled());
  });
}

// The tests' archive adds the restore script "RestoreFixture.sct", which logs its name, the
// restore script's name that the image's dictionary holds and the program folder it is given.
TEST_F(TreeAppFormCommandsTest, LoadImagePushesTheProgramFolderAndTheImagesDictionary) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    LogScripts();
    run_.dialogs.ExpectMessage("The load image procedure will completly delete", mrYes);
    run_.dialogs.ExpectFileDialog(Image("image", "RestoreFixture.sct"));
    window.Restore->Execute();
    RunUntilLogged(3);
    EXPECT_EQ(Logged(),
              (Strings{"RestoreFixture", "RestoreFixture.sct", MainForm->Folders().ProgramDir}));
  });
}

// A restore script that the archive lacks, or a name that is not a plain one: a message, and
// nothing runs.
TEST_F(TreeAppFormCommandsTest, LoadImageRunsNoScriptButOneOfTheArchivesFolder) {
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"RestoreV9.sct",
       "Loader not found! Please try again with the last Tavrio-Vesk7300 version!"},
      {"..\\BackupRestore\\RestoreV1.sct",
       "The image names no valid restore script: '..\\BackupRestore\\RestoreV1.sct'"},
  };
  LoginThen("service", "s2", [&](TTreeAppForm& window) {
    Settle(window);
    LogScripts();
    int images = 0;
    for (const auto& [script, message] : refused) {
      run_.dialogs.ExpectMessage("The load image procedure will completly delete", mrYes);
      run_.dialogs.ExpectFileDialog(Image("image" + std::to_string(++images), script));
      run_.dialogs.ExpectMessage(message, mrOk);
      window.Restore->Execute();
    }
    // Cancel at the question asks for no image.
    run_.dialogs.ExpectMessage("The load image procedure will completly delete", mrCancel);
    window.Restore->Execute();
    EXPECT_EQ(Logged(), Strings{});
  });
}

TEST_F(TreeAppFormCommandsTest, ShiftRepeatsTheLastInstallationScript) {
  run_.data_home.WriteFile("install.sct", "[B 'installed' log ]");
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    LogScripts();
    auto& desktop = dynamic_cast<TRecordingDesktop&>(RequireApplication().Desktop());
    // Before any script was chosen Shift has none to repeat.
    desktop.SetHeldKeys(ssShift);
    run_.dialogs.ExpectMessage("TStorageManager.GetObject: object with name '' not found", mrOk);
    window.AcRunScript->Execute();
    desktop.SetHeldKeys(0);
    run_.dialogs.ExpectFileDialog(ProgramPath(run_.data_home.Path("install.sct")));
    window.AcRunScript->Execute();
    RunUntilLogged(1);
    desktop.SetHeldKeys(ssShift);
    window.AcRunScript->Execute();  // no dialog
    RunUntilLogged(2);
    desktop.SetHeldKeys(0);
    EXPECT_EQ(Logged(), (Strings{"installed", "installed"}));
  });
}

// Import at the guest's level takes every item, at the user's it offers them first; both
// remember the file's folder.
class TreeAppFormImportTest : public TreeAppFormCommandsTest,
                              public testing::WithParamInterface<const char*> {};

TEST_P(TreeAppFormImportTest, ImportsTheFileAndRemembersItsFolder) {
  const std::string user = GetParam();
  const std::string file = ConfigFile("v3.tvk", "/Version 3");
  LoginThen(user, user == "guest" ? "" : "u1", [&](TTreeAppForm& window) {
    Settle(window);
    run_.dialogs.ExpectFileDialog(file);
    if (user != "guest") ExpectItemSelection();
    run_.dialogs.ExpectMessage(kImportedMessage, mrOk);
    window.AcOpen2->Update();
    ASSERT_TRUE(window.AcOpen2->Enabled());
    window.AcOpen2->Execute();
    const TConfigurationTransfer& transfer =
        dynamic_cast<TModuleService&>(*window.Service("ModuleService")).Configuration();
    RunUntil([&transfer] { return transfer.Mode() == TConfigurationTransfer::cmIdle; });
    EXPECT_EQ(MainForm->Folders().ConfigurationDir, ProgramPath(run_.data_home.Path("")));
  });
}

INSTANTIATE_TEST_SUITE_P(Levels, TreeAppFormImportTest, testing::Values("guest", "user"));

// An export asked for while an import runs is refused with a message; the import keeps its file
// and ends as usual.
TEST_F(TreeAppFormCommandsTest, AnExportWhileAnImportRunsIsRefusedWithAMessage) {
  const std::string file = ConfigFile("v3.tvk", "/Version 3");
  LoginThen("guest", "", [&](TTreeAppForm& window) {
    Settle(window);
    const TConfigurationTransfer& transfer =
        dynamic_cast<TModuleService&>(*window.Service("ModuleService")).Configuration();
    run_.dialogs.ExpectFileDialog(file);
    run_.dialogs.ExpectFileDialog(run_.data_home.Path("exported"));
    run_.dialogs.ExpectMessage("A configuration is being saved or loaded", mrOk);
    run_.dialogs.ExpectMessage(kImportedMessage, mrOk);
    window.AcOpen2->Execute();
    window.AcSave2->Execute();
    EXPECT_EQ(transfer.Mode(), TConfigurationTransfer::cmImport);
    EXPECT_EQ(transfer.ConfigFileName, file);
    RunUntil([&transfer] { return !transfer.Busy(); });
    EXPECT_EQ(run_.dialogs.Verify(), "");
  });
  EXPECT_FALSE(std::filesystem::exists(run_.data_home.Path("exported.tvk")));
}

// The test drive does not name what a configuration file notes of its drive, so the export ends
// with a message that says so before the drive is read, and the file it would have replaced stays
// as it was.
TEST_F(TreeAppFormCommandsTest, ExportAsksBeforeReplacingAFileAndRemembersItsFolder) {
  run_.data_home.WriteFile("exported.tvk", "[D ]");
  LoginThen("user", "u1", [this](TTreeAppForm& window) {
    Settle(window);
    run_.dialogs.ExpectFileDialog(run_.data_home.Path("exported"));
    run_.dialogs.ExpectMessage("The file \"exported.tvk\" already exists.", mrYes);
    ExpectItemSelection();
    run_.dialogs.ExpectMessage("The configuration was not saved to '" +
                                   run_.data_home.Path("exported.tvk") +
                                   "': the drive does not name its controller type (parameter 8)",
                               mrOk);
    window.AcSave2->Update();
    ASSERT_TRUE(window.AcSave2->Enabled());
    window.AcSave2->Execute();
    const TConfigurationTransfer& transfer =
        dynamic_cast<TModuleService&>(*window.Service("ModuleService")).Configuration();
    RunUntil([&transfer] { return transfer.Mode() == TConfigurationTransfer::cmIdle; });
    EXPECT_EQ(MainForm->Folders().ConfigurationDir, run_.data_home.Path(""));
  });
  EXPECT_EQ(std::filesystem::file_size(run_.data_home.Path("exported.tvk")), 4u);
}

}  // namespace
}  // namespace tav
