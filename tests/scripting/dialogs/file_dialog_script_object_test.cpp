/*
 * Runs short scripts that create a FileDialog object, set it up and execute it, with scripted
 * dialogs answering in place of a user. The script's remaining stack shows what it was given, and
 * the dialog behind the object "f" shows what it had set.
 */
#include "scripting/dialogs/file_dialog_script_object.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/scripting/script_class_fixture.h"
#include "tests/scripting/script_task_run.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

class FileDialogScriptObjectTest : public test::ScriptClassFixture {
 protected:
  FileDialogScriptObjectTest() { application_.SetDialogs(&dialogs_); }
  // An expected dialog that was never shown fails the test here. The application belongs to the
  // base class and outlives dialogs_, so its pointer is taken away first.
  ~FileDialogScriptObjectTest() override {
    EXPECT_EQ(dialogs_.Verify(), "");
    application_.SetDialogs(nullptr);
  }

  TScriptedDialogs dialogs_;
};

// Type 1 is the save dialog. The script gives the pattern before its description, while the filter
// joins them the other way round, with further pairs added behind a bar. Execute leaves 1 and
// GetFileName the path.
TEST_F(FileDialogScriptObjectTest, TheDialogShowsWhatTheScriptSetAndGivesTheChoice) {
  dialogs_.ExpectFileDialog("/tmp/drive.cln");
  test::TScriptTaskRun run(
      "[B /f 1 FileDialog def '*.txt' 'Text (*.txt)' f.AddFilter '*.*' 'All (*.*)' f.AddFilter "
      "'cln' f.SetDefExt 'Save image' f.SetTitle f.Execute f.GetFileName ]");
  EXPECT_EQ(run.Finish(), "1 '/tmp/drive.cln'");
  const TFileDialog& dialog = run.Object<TFileDialogScriptObject>("f").Dialog();
  EXPECT_EQ(dialog.DialogKind(), fdSave);
  EXPECT_EQ(dialog.Filter, "Text (*.txt)|*.txt|All (*.*)|*.*");
  EXPECT_EQ(dialog.DefaultExt, "cln");
  EXPECT_EQ(dialog.Title, "Save image");
}

// The empty choice stands for Cancel, so Execute leaves 0 and the name set before remains. Clear
// then empties name and filter.
TEST_F(FileDialogScriptObjectTest, ACancelKeepsTheNameAndClearKeepsTheTitle) {
  dialogs_.ExpectFileDialog("");
  test::TScriptTaskRun run(
      "[B /f 0 FileDialog def 'a.tvk' f.SetFileName 'Open' f.SetTitle '*' 'All' f.AddFilter "
      "f.Execute f.GetFileName f.Clear f.GetFileName ]");
  EXPECT_EQ(run.Finish(), "0 'a.tvk' ''");
  const TFileDialog& dialog = run.Object<TFileDialogScriptObject>("f").Dialog();
  EXPECT_EQ(dialog.DialogKind(), fdOpen);
  EXPECT_EQ(dialog.Filter, "");
  EXPECT_EQ(dialog.Title, "Open");
}

// Without windows no one can choose: the script ends with an error that names the dialog instead
// of going on as after the user's Cancel.
TEST_F(FileDialogScriptObjectTest, WithoutWindowsTheScriptEndsWithTheDialogNamed) {
  application_.SetDialogs(nullptr);
  // The notice goes to standard error as well as into the script's error, so it is captured and
  // compared too.
  testing::internal::CaptureStderr();
  const std::string result =
      test::RunScriptTask("[B /f 1 FileDialog def 'Save image' f.SetTitle f.Execute ]");
  const std::string printed = testing::internal::GetCapturedStderr();
  application_.SetDialogs(&dialogs_);
  const std::string not_shown = "Save dialog \"Save image\" cannot be shown without windows";
  EXPECT_EQ(result, "error: Runtime error: " + not_shown + ": no file is chosen");
  EXPECT_EQ(printed, not_shown + "\n");
}

// The other tests use 0 for open and 1 for save; 2 is refused when the object is made.
TEST_F(FileDialogScriptObjectTest, AnotherTypeMakesNoObject) {
  EXPECT_EQ(test::RunScriptTask("[B 2 FileDialog ]"), "error: Runtime error: invalid FileDialog type");
}

}  // namespace
}  // namespace tav
