// The manuals and the release information that the program folder ships (app/dist/DOC,
// app/dist/ReleaseInfo.txt), reached from the device tree window as a user does.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/forms/info/about_box_form.h"
#include "app/forms/info/version_info_form.h"
#include "app/forms/language_sel_form.h"
#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/tree_app_form.h"
#include "runtime/text/text_lines.h"
#include "tests/app/forms/tree_app_form_fixture.h"
#include "tests/app/program_run.h"
#include "tests/sim/drives/sample_drive.h"
#include "tests/sim/drives/simulated_drive.h"
#include "ui/application.h"
#include "ui/desktop.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

// Reads the bytes unchanged, without line end translation, so that prefixes such as the PDF header
// compare exactly. A file that cannot be opened gives an empty string, which then fails the
// callers' starts_with checks.
std::string ShippedFile(const std::string& name) {
  std::ifstream file(test::TProgramRun::ShippedProgramFolder() + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// Takes the captions in menu order and does not go down into submenus.
Strings Captions(const TMenuItem& menu) {
  Strings captions;
  for (int i = 0; i < menu.Count(); ++i) captions.push_back(menu.Items(i)->Caption());
  return captions;
}

// The order matters: it is the one in which Relevant Documents must list them. The All Documents
// test sorts a copy instead.
const Strings kManuals = {"S1 Drive Manual.pdf", "S1 Positioner Guide.pdf",
                          "LM-S1-110x120 Linear Motor.pdf", "RM-S1-60 Rotary Motor.pdf"};

// The program run from the folder the build lays out, without a drive.
class ShippedDocumentsTest : public testing::Test {
 protected:
  // The language dialog comes up during the run, so its answer is queued before any that a test
  // adds.
  ShippedDocumentsTest() {
    run_.dialogs.ExpectModal("LanguageSelForm", [](TForm& form) {
      static_cast<TLanguageSelForm&>(form).OKBtn->Click();
    });
  }
  ~ShippedDocumentsTest() override { EXPECT_EQ(run_.dialogs.Verify(), ""); }

  // Runs the whole program and calls the check with its first window, then closes that window and
  // expects exit code 0. An ASSERT that fails inside the check only leaves the check, so the
  // window is still closed.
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
  // Goes through the current application, so the tests call it from inside a running check.
  static const Strings& Opened() {
    return dynamic_cast<TRecordingDesktop&>(RequireApplication().Desktop()).Opened();
  }

  test::TProgramRun run_{{}, test::TProgramRun::ShippedProgramFolder()};
};

TEST_F(ShippedDocumentsTest, AllDocumentsListsTheManualsByFolderAndOpensThem) {
  WithWindow([](TTreeAppForm& window) {
    Strings folders = Captions(*window.AllDocsMenu);
    // Sorted because only the set of folders is tested, not their order in the menu.
    std::sort(folders.begin(), folders.end());
    ASSERT_EQ(folders, (Strings{"Drives", "Motors", "Program"}));
    Strings documents;
    for (int i = 0; i < window.AllDocsMenu->Count(); ++i) {
      TMenuItem& folder = *window.AllDocsMenu->Items(i);
      for (int k = 0; k < folder.Count(); ++k) {
        folder.Items(k)->Click();
        const std::string path = folder.Caption() + "/" + folder.Items(k)->Caption();
        // Guards back(), which is undefined on an empty vector.
        ASSERT_FALSE(Opened().empty());
        EXPECT_EQ(Opened().back(), test::TProgramRun::ShippedProgramFolder() + "DOC/English/" + path);
        EXPECT_TRUE(ShippedFile("DOC/English/" + path).starts_with("%PDF-1.4\n")) << path;
        documents.push_back(folder.Items(k)->Caption());
      }
    }
    std::sort(documents.begin(), documents.end());
    Strings expected = kManuals;
    // The user guide belongs to the program and not to the drive, so it is expected here on top of
    // the four manuals. Comparing whole sorted lists makes a missing, extra or doubled document
    // fail.
    expected.push_back("Revuzaviz User Guide.pdf");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(documents, expected);
  });
}

TEST_F(ShippedDocumentsTest, TheAboutBoxShowsTheReleaseInformationThatShips) {
  const std::string text = ShippedFile("ReleaseInfo.txt");
  // Stops early on an unreadable file, as comparing empty text with an empty memo would prove
  // nothing.
  ASSERT_TRUE(text.starts_with("Revuzaviz 1.0\n"));
  Strings shown;
  run_.dialogs.ExpectModal("AboutBoxForm", [&shown](TForm& form) {
    dynamic_cast<TAboutBoxForm&>(form).Button3->Click();
    const TStrings& lines = ProgramForms.VersionInfoForm->Memo1->Lines();
    // The lines are copied out while the forms exist, since the comparison comes after the program
    // has ended.
    for (int i = 0; i < lines.Count(); ++i) shown.push_back(lines[i]);
    dynamic_cast<TAboutBoxForm&>(form).Button1->Click();
  });
  WithWindow([](TTreeAppForm& window) { window.AboutItem->Click(); });
  EXPECT_EQ(shown, SplitLines(text));
}

// The sample drive names its manuals: Manuals > Relevant Documents lists them once it is open.
class ShippedRelevantDocumentsTest : public testing::Test, public test::TreeAppFormFixture {
 protected:
  // The fixture base is constructed before sample_, so drive_ and clock_ are ready when the sample
  // drive takes them. The drive reads its time from the fixture's clock, keeping it in step with
  // the program.
  ShippedRelevantDocumentsTest()
      : TreeAppFormFixture({}, {}, test::TProgramRun::ShippedProgramFolder(), {"-NoAuto"}),
        sample_(drive_, test::TProgramRun::ShippedProgramFolder() + "Firmware",
                [this] { return clock_.Now(); }) {}

  sim::SampleDrive sample_;
};

TEST_F(ShippedRelevantDocumentsTest, TheSampleDriveNamesItsManuals) {
  LoginThen("GUEST", "", [](TTreeAppForm& window) {
    Settle(window);
    window.ManualsMenu->Click();
    EXPECT_TRUE(window.RelevantDocsMenu->Enabled());
    // Compared unsorted, so the menu must keep the order of kManuals; item 0 below is therefore
    // the S1 Drive Manual.
    EXPECT_EQ(Captions(*window.RelevantDocsMenu), kManuals);
    window.RelevantDocsMenu->Items(0)->Click();
    const Strings& opened =
        dynamic_cast<TRecordingDesktop&>(RequireApplication().Desktop()).Opened();
    // One click must open one document, and the check also guards the index that follows.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0],
              test::TProgramRun::ShippedProgramFolder() + "DOC/English/Drives/S1 Drive Manual.pdf");
  });
}

}  // namespace
}  // namespace tav
