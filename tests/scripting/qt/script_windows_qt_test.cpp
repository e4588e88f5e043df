/*
 * Checks script windows through real Qt widgets: what is typed and clicked in a form has to reach
 * the script, and text that a script logs has to show in its colours. TQtBackEnd::Widget leads
 * from a control of the program to the Qt widget behind it.
 */
#include <gtest/gtest.h>

#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <cstdlib>
#include <memory>

#include "script/interpreter/sl_context.h"
#include "scripting/dialogs/form_script_object.h"
#include "scripting/forms/scr_log_form.h"
#include "scripting/forms/script_form.h"
#include "scripting/logs/log_memo_script_object.h"
#include "tests/scripting/script_class_fixture.h"
#include "tests/scripting/script_task_run.h"
#include "ui/qt/qt_back_end.h"

namespace tav {
namespace {

class ScriptWindowsQtTest : public test::ScriptClassFixture {
 protected:
  ScriptWindowsQtTest() {
    // Set before the back end is made, because Qt reads it when its application object is created.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    back_end_ = std::make_unique<TQtBackEnd>(application_);
  }

  std::unique_ptr<TQtBackEnd> back_end_;
};

TEST_F(ScriptWindowsQtTest, WhatTheUserTypesAndClicksReachesTheWaitingScript) {
  test::TScriptTaskRun run(
      "[B /f 'Name' 200 100 Form def 'Ed' '' '' 8 8 f.AddEdit 'OkBtn' '' 'OK' 1 8 40 "
      "f.AddButton f.WaitButton 'Ed' f.GetStrVal 'LastButton' f.GetStrVal ]");
  // The form and its controls are there once the script waits in WaitButton; keys sent sooner
  // could have no target.
  application_.RunUntil([&] { return run.Task().GetContext()->GetState() == csWaiting; });
  const TScriptForm& form = run.Object<TFormScriptObject>("f").Form();
  QTest::keyClicks(TQtBackEnd::Widget(*form.Control("Ed")), "BOX7");
  QTest::mouseClick(TQtBackEnd::Widget(*form.Control("OkBtn")), Qt::LeftButton);
  EXPECT_EQ(run.Finish(), "'BOX7' 'OkBtn'");
}

TEST_F(ScriptWindowsQtTest, TheLogWindowShowsRichLinesInTheirColours) {
  // The colour's low byte is red: 255 gives (255, 0, 0), and 16711680, which is 255 * 65536, gives
  // (0, 0, 255).
  test::TScriptTaskRun run(
      "[B /m LogMemo def m.Show true m.SetUseRichEdit 255 m.SetFontColor 'abc' m.Log "
      "16711680 m.SetFontColor 'def' m.AddToLine ]");
  ASSERT_EQ(run.Finish(), "");
  auto* widget = qobject_cast<QPlainTextEdit*>(
      TQtBackEnd::Widget(*run.Object<TLogMemoScriptObject>("m").Window()->RichMemo));
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->toPlainText(), "abcdef");
  QTextCursor cursor(widget->document());
  // The format is that of the character before the cursor: 3 looks at the c, 6 at the f.
  cursor.setPosition(3);
  EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(255, 0, 0));
  cursor.setPosition(6);
  EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(0, 0, 255));
}

}  // namespace
}  // namespace tav
