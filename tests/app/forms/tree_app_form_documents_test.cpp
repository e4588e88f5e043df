// The documents of the program folder's "DOC\English" and the home page, from the device tree
// window of a program run without a drive.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/forms/language_sel_form.h"
#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "runtime/msg_dlg_types.h"
#include "script/paths/program_path.h"
#include "tests/app/forms/tree_app_form_fixture.h"
#include "tests/app/program_run.h"
#include "ui/application.h"
#include "ui/desktop.h"

namespace tav {
namespace {

class TreeAppFormDocumentsTest : public testing::Test {
 protected:
  TreeAppFormDocumentsTest() {
    run_.dialogs.ExpectModal("LanguageSelForm", [](TForm& form) {
      static_cast<TLanguageSelForm&>(form).OKBtn->Click();
    });
  }
  ~TreeAppFormDocumentsTest() override { EXPECT_EQ(run_.dialogs.Verify(), ""); }

  // Runs the program and check with its window, then closes it.
  void WithWindow(const std::function<void(TTreeAppForm&)>& check) {
    EXPECT_EQ(run_.Run({"-NoAuto"},
                       [&check] {
                         auto& window =
                             dynamic_cast<TTreeAppForm&>(*MainForm->WindowList().front().second);
                         check(window);
                         window.Close();
                       }),
              0);
  }

  static std::vector<std::string> Captions(const TMenuItem& menu) {
    std::vector<std::string> captions;
    for (int i = 0; i < menu.Count(); ++i) captions.push_back(menu.Items(i)->Caption());
    return captions;
  }

  test::TProgramRun run_;
};

TEST_F(TreeAppFormDocumentsTest, AllDocumentsListsTheLanguageFoldersFilesAndNotItsSubfolders) {
  WithWindow([this](TTreeAppForm& window) {
    EXPECT_EQ(Captions(*window.AllDocsMenu), std::vector<std::string>{"a.pdf"});
    window.AllDocsMenu->Items(0)->Click();
    auto& desktop = dynamic_cast<TRecordingDesktop&>(RequireApplication().Desktop());
    ASSERT_EQ(desktop.Opened().size(), 1u);
    EXPECT_EQ(desktop.Opened()[0], test::TProgramRun::ProgramFolder() + "DOC/English/a.pdf");
    // Without a drive there are no relevant documents.
    window.ManualsMenu->Click();
    EXPECT_FALSE(window.RelevantDocsMenu->Enabled());
  });
}

TEST_F(TreeAppFormDocumentsTest, TheHomePageGoesToTheDesktop) {
  WithWindow([](TTreeAppForm& window) {
    window.HomePageItem->Click();
    auto& desktop = dynamic_cast<TRecordingDesktop&>(RequireApplication().Desktop());
    EXPECT_EQ(desktop.Opened(), std::vector<std::string>{"https://www.tavrio.example"});
  });
}

// A desktop without a program for the document or the address: a message says so.
TEST_F(TreeAppFormDocumentsTest, WhatNoProgramOpensIsNamedInAMessage) {
  WithWindow([this](TTreeAppForm& window) {
    auto& desktop = dynamic_cast<TRecordingDesktop&>(RequireApplication().Desktop());
    desktop.SetOpens(false);
    run_.dialogs.ExpectMessage("No program to show \"" + test::TProgramRun::ProgramFolder() +
                                   "DOC/English/a.pdf\" was found.",
                               mrOk);
    window.AllDocsMenu->Items(0)->Click();
    RequireApplication().RunUntil([this] { return run_.dialogs.Verify().empty(); });
    run_.dialogs.ExpectMessage("No program to open \"https://www.tavrio.example\" was found.",
                               mrOk);
    window.HomePageItem->Click();
    EXPECT_EQ(run_.dialogs.Verify(), "");
  });
}

// Without a drive no entry of the Services and Controller menus can be chosen, and each says so.
TEST_F(TreeAppFormDocumentsTest, WithoutADriveEveryServicesAndControllerEntrySaysSo) {
  WithWindow([](TTreeAppForm& window) {
    std::vector<std::string> hints;
    for (const TMenuItem* menu : {window.ServicesMenu, window.ControllerMenu}) {
      for (TAction* action : test::ShownActions(*menu)) {
        action->Update();
        EXPECT_FALSE(action->Enabled()) << action->Caption();
        hints.push_back(action->Hint());
      }
    }
    std::vector<std::string> expected;
    for (const char* entry : {"Control Panel", "Variables", "Oscilloscope", "Messages", "Errors",
                              "Curves", "Parameters", "Command Table", "Reboot", "Stop",
                              "Software", "Configuration", "Export Raw Data", "Create UPID List",
                              "Motor Wizard"}) {
      expected.push_back(std::string(entry) + ": no drive is logged in");
    }
    EXPECT_EQ(hints, expected);
  });
}

TEST_F(TreeAppFormDocumentsTest, InstallAndRestoreCountsTheFirmwareFilesWantedAndFound) {
  // The operating system's file lies in two subfolders, the tree of the motion layer in none.
  run_.data_home.WriteFile(
      "backup.tcb",
      "[D /Info [D /Software [D /OS_Info [D /SoftwareName 'OsSoft' /TreeName '' ] "
      "/MC_Info [D /TreeName 'McTree' ] /INTF_Info [D ] /APP_Info [D ] ] ] ]");
  run_.dialogs.ExpectFileDialog(ProgramPath(run_.data_home.Path("backup.tcb")));
  run_.dialogs.ExpectMessage("2 - 2", mrOk);
  WithWindow([](TTreeAppForm& window) {
    window.InstallAndRestore->Execute();
    EXPECT_EQ(window.WantedFirmwareFiles(), (std::vector<std::string>{"OsSoft.hx2", "McTree.hx2"}));
  });
}

}  // namespace
}  // namespace tav
