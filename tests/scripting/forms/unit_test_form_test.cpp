/*
 * Clicks the form's load button and checks what comes of a unit table, of files with other
 * content, of a missing file and of a cancelled dialog. Instead of a real file dialog, the fixture
 * gives the application a scripted one. Each Load call queues the file name for it, clicks, and
 * turns a raised exception into its text, so an empty result means that nothing was raised.
 */
#include "scripting/forms/unit_test_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/exception.h"
#include "script/storage/file_storage_plugin.h"
#include "tests/scripting/script_class_fixture.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_folder.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

class UnitTestFormTest : public test::ScriptClassFixture {
 protected:
  UnitTestFormTest() {
    storage_.AddPlugin(std::make_unique<TFileStoragePlugin>(), true);
    application_.SetDialogs(&dialogs_);
  }
  ~UnitTestFormTest() override {
    EXPECT_EQ(dialogs_.Verify(), "");
    // The dialogs are a member here and end before the inherited application, so the pointer is
    // taken back first.
    application_.SetDialogs(nullptr);
  }

  // What loading the file through "Load ..." raises, empty when nothing.
  std::string Load(const std::string& file) {
    // Queued before the click, because the dialog is asked for while Click runs.
    dialogs_.ExpectFileDialog(file);
    try {
      form_.LoadBtn->Click();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }

  TScriptedDialogs dialogs_;
  TUnitTestForm form_{nullptr};
  test::TTempFolder folder_;
};

TEST_F(UnitTestFormTest, AUnitTableLoadsAndTheListsStayEmpty) {
  EXPECT_EQ(Load(std::string(test::kTestDataFolder) + "/units/UnitTest.stx"), "");
  EXPECT_EQ(form_.CbBaseUnits->Items().Count(), 0);
  EXPECT_EQ(form_.CbInpUnit->Items().Count(), 0);
  EXPECT_EQ(form_.CbOutUnit->Items().Count(), 0);
}

TEST_F(UnitTestFormTest, FilesOfAnotherFormRaise) {
  folder_.WriteFile("array.stx", "[A 1 2 3 ]");
  EXPECT_EQ(Load(folder_.Path("array.stx")), "Invalid class typecast");
  // The program's unit table holds base units, no "UnitsArray".
  EXPECT_EQ(Load(std::string(test::kTestDataFolder) +
                 "/../../app/dist/Archives/UnitService.sla/Units.stx"),
            "Invalid class typecast");
  // Only that something is raised counts here, not its wording.
  EXPECT_NE(Load(folder_.Path("missing.stx")), "");
}

TEST_F(UnitTestFormTest, ACancelledDialogLoadsNothing) {
  // The empty name is the scripted dialog's way to cancel.
  EXPECT_EQ(Load(""), "");
}

}  // namespace
}  // namespace tav
