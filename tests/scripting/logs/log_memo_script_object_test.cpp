/*
 * Tests the script object that stands for a log window, partly through the operands that scripts
 * leave and partly on the window itself. The tests that look at the window keep a TScriptTaskRun,
 * from which they fetch the object "m" and its window while the script waits or after it has
 * ended. They cover the methods before and after Close, the colours of appended text, and what
 * happens when the user closes the window during a run, after the script has allowed its abort, or
 * once the run is gone.
 */
#include "scripting/logs/log_memo_script_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "script/interpreter/sl_context.h"
#include "scripting/forms/scr_log_form.h"
#include "tests/scripting/script_class_fixture.h"
#include "tests/scripting/script_task_run.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

// Each script starts with a log window at "m".
class LogMemoScriptObjectTest : public test::ScriptClassFixture {
 protected:
  LogMemoScriptObjectTest() { application_.SetDialogs(&dialogs_); }
  ~LogMemoScriptObjectTest() override { EXPECT_EQ(dialogs_.Verify(), ""); }

  static std::string Script(const std::string& body) { return "[B /m LogMemo def " + body + " ]"; }
  // Compares addresses without following the pointer, so it may be asked about a window that is
  // already destroyed.
  bool Exists(const TForm* form) const {
    const auto& forms = application_.Forms();
    return std::find(forms.begin(), forms.end(), form) != forms.end();
  }

  TScriptedDialogs dialogs_;
};

// Font styles come back as capitals in a fixed order, without unknown letters: 'xSiB' gives 'BIS'.
// After Close the methods differ in what they do to the stack: GetFontColor still pushes 0,
// GetCaption, GetSize and GetFontStyle push nothing, and SetProgress still takes its 40.
TEST_F(LogMemoScriptObjectTest, MethodsActOnTheWindowUntilCloseDetachesIt) {
  const struct {
    const char* body;
    const char* result;
  } cases[] = {
      {"'bu' m.SetFontStyle m.GetFontStyle", "'BU'"},
      {"'xSiB' m.SetFontStyle m.GetFontStyle '' m.SetFontStyle m.GetFontStyle", "'BIS' ''"},
      {"m.GetCaption 'Run' m.SetCaption m.GetCaption", "'Script window' 'Run'"},
      {"300 200 m.SetSize m.GetSize", "300 200"},
      {"20 30 m.SetPosition m.GetPosition", "20 30"},
      {"'Mono' m.SetFontName 12 m.SetFontSize 255 m.SetFontColor m.GetFontName m.GetFontSize "
       "m.GetFontColor",
       "'Mono' 12 255"},
      {"true m.SetUseRichEdit 'Mono' m.SetFontName m.GetFontName", "'Mono'"},
      {"m.Close m.GetFontColor", "0"},
      {"m.Close m.GetCaption m.GetSize m.GetFontStyle", ""},
      {"m.Close 40 m.SetProgress 'a' m.SetActionText true m.ShowProgressPanel", ""},
      {"m.Close false m.AbortScriptOnWindowClose 'b' m.AddToLine true m.SetUseRichEdit", ""},
      // Methods that do nothing once closed leave their arguments.
      {"m.Close 'x' m.Log 7 m.SetFontSize", "'x' 7"},
  };
  for (const auto& c : cases) EXPECT_EQ(test::RunScriptTask(Script(c.body)), c.result) << c.body;
}

TEST_F(LogMemoScriptObjectTest, AddToLineKeepsTheLinesFontsAndTheNextLineTakesTheCurrentOnes) {
  test::TScriptTaskRun rich(Script(
      "true m.SetUseRichEdit 255 m.SetFontColor 'abc' m.Log 16711680 m.SetFontColor "
      "'def' m.AddToLine 'ghi' m.Log"));
  ASSERT_EQ(rich.Finish(), "");
  const TRichEdit& memo = *rich.Object<TLogMemoScriptObject>("m").Window()->RichMemo;
  ASSERT_EQ(memo.Lines().Count(), 2);
  EXPECT_EQ(memo.Lines()[0], "abcdef");
  ASSERT_EQ(memo.Runs(0).size(), 2u);
  EXPECT_EQ(memo.Runs(0)[0].Length, 3);
  EXPECT_EQ(memo.Runs(0)[0].Font.Color, 255u);
  EXPECT_EQ(memo.Runs(0)[1].Font.Color, 16711680u);
  EXPECT_EQ(memo.Runs(1)[0].Font.Color, 16711680u);
  EXPECT_EQ(memo.Caret(), memo.TextLength());

  test::TScriptTaskRun plain(Script("'first' m.AddToLine 'abc' m.Log 'def' m.AddToLine"));
  ASSERT_EQ(plain.Finish(), "");
  const TMemo& text = *plain.Object<TLogMemoScriptObject>("m").Window()->Memo;
  // With no line there yet, AddToLine starts one. Log then opens a second line, which the next
  // AddToLine extends.
  EXPECT_EQ(text.Lines().Text(), "first\r\nabcdef\r\n");
}

TEST_F(LogMemoScriptObjectTest, TheUserClosesTheWindowAsTheScriptAllows) {
  // The script still runs: the user is asked to wait.
  test::TScriptTaskRun running(Script("m.Show 10000 wait"));
  // Until the loop has brought the script to its wait, the object "m" may not exist and closing
  // would not meet a running script.
  application_.RunUntil([&] { return running.Task().GetContext()->GetState() == csWaiting; });
  TScrLogForm* window = running.Object<TLogMemoScriptObject>("m").Window();
  dialogs_.ExpectMessage("A script is still running, please wait!", mrOk);
  window->UserClose();
  EXPECT_TRUE(window->Visible());
  // Ends the wait of 10000 early, so that the script is over before the next part begins.
  running.Task().Abort();
  running.Finish();

  // The script asked for its abort, also while it waits.
  test::TScriptTaskRun aborting(Script("m.Show true m.AbortScriptOnWindowClose 10000 wait"));
  application_.RunUntil([&] { return aborting.Task().GetContext()->GetState() == csWaiting; });
  window = aborting.Object<TLogMemoScriptObject>("m").Window();
  // No message is queued this time: closing aborts the waiting script and hides the window, which
  // can still be asked for its visibility while the run is in scope.
  window->UserClose();
  EXPECT_EQ(aborting.Finish(), "error: script task aborted");
  EXPECT_FALSE(window->Visible());

  // A window asked to remain outlives its object until the user closes it.
  window = nullptr;
  {
    // The run lives in a block of its own, so that its end takes the script's object away and
    // leaves just the window.
    test::TScriptTaskRun remaining(Script("m.Show m.Remain"));
    ASSERT_EQ(remaining.Finish(), "");
    window = remaining.Object<TLogMemoScriptObject>("m").Window();
  }
  // An ASSERT, because the lines after it follow the pointer.
  ASSERT_TRUE(Exists(window));
  EXPECT_TRUE(window->Visible());
  window->UserClose();
  // The loop runs until the application no longer lists the window; from here on the pointer is
  // compared but not followed.
  application_.RunUntil([&] { return !Exists(window); });
}

}  // namespace
}  // namespace tav
