/*
 * Drives the script debugger through Qt mouse and key events and reads the outcome from the text
 * formats in the widget. The fixture starts a task in debug mode, the model reports a halt, and
 * the test then works on the view's edit. Byte offsets in the script text are turned into widget
 * cursors, both to aim the click and to look up formats.
 */
#include <gtest/gtest.h>

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtTest/QTest>
#include <QtWidgets/QPlainTextEdit>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "scripting/debugger/script_debugger.h"
#include "tests/script/script_task_fixture.h"
#include "tests/support/build_paths.h"
#include "ui/application.h"
#include "ui/qt/qt_back_end.h"

namespace tav {
namespace {

// The debugger on the Qt back end, offscreen, halted at the start of the stepping fixture.
class ScriptDebuggerQtTest : public test::ScriptTaskFixture {
 protected:
  ScriptDebuggerQtTest() : maker_([this](const std::string& name) { return texts_->at(name); }, windows_) {
    // Qt reads the platform name when its application object is created, so this comes before the
    // back end.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    back_end_ = std::make_unique<TQtBackEnd>(application_);
    ScriptDebuggerFactory = &maker_;
    // Binary mode keeps line ends as stored, so an offset found in text_ is a true byte offset.
    std::ifstream file(std::string(test::kTestDataFolder) + "/scripting/debug/stepping.sct",
                       std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    text_ = text.str();
    AddScript("stepping.sct", text_);
    task_ = LoadedTask("stepping.sct");
    task_->SetDebugMode(true);
    task_->Start();
  }
  ~ScriptDebuggerQtTest() override {
    // The task is aborted and run until idle before it is destroyed. view_ is still null if the
    // test stopped early, and deleting null does nothing.
    task_->Abort();
    RunUntilIdle(*task_);
    task_.reset();
    delete view_;
    ScriptDebuggerFactory = nullptr;
  }

  TScriptDebugger& Debugger() const { return static_cast<TScriptDebugger&>(*task_->GetDebugger()); }
  bool Halted() {
    return PumpUntil([&] { return Debugger().Model().Change() == mcHalted; });
  }
  // The widget's cursor at the byte offset of the stored text; a line end is one character
  // there.
  QTextCursor CursorAt(QPlainTextEdit& widget, size_t offset) const {
    // Goes by line and column, because a stored line end of two bytes would shift a plain offset
    // further with each line.
    const uint16_t id = Debugger().Model().CurrentID();
    const TRichEdit& edit = view_->EditForID(id);
    const int position = view_->EditPosition(id, static_cast<int32_t>(offset));
    QTextCursor cursor(widget.document());
    cursor.setPosition(widget.document()->findBlockByNumber(edit.LineOf(position)).position() +
                       edit.ColumnOf(position));
    return cursor;
  }
  // The format of the character at the offset.
  QTextCharFormat FormatAt(QPlainTextEdit& widget, size_t offset) const {
    QTextCursor cursor = CursorAt(widget, offset);
    // charFormat gives the format of the character before the cursor, so the cursor steps past the
    // one asked for.
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat();
  }

  TApplication application_;
  std::unique_ptr<TQtBackEnd> back_end_;
  TComponent windows_{nullptr};
  TScriptDebuggerMaker maker_;
  std::string text_;
  std::unique_ptr<TScriptTask> task_;
  TScrView* view_ = nullptr;
};

TEST_F(ScriptDebuggerQtTest, AClickAtANameAndF5MarkItRedAndF9RunsToItInBold) {
  ASSERT_TRUE(Halted());
  view_ = Debugger().View();
  const uint16_t id = Debugger().Model().CurrentID();
  auto* widget = qobject_cast<QPlainTextEdit*>(TQtBackEnd::Widget(view_->EditForID(id)));
  ASSERT_NE(widget, nullptr);
  // Skips "3 " to the S of Square; the click goes two characters further, inside the name.
  const size_t call = text_.find("3 Square") + 2;

  const QTextCursor inside_call = CursorAt(*widget, call + 2);
  // cursorRect is in viewport coordinates, so the click goes to the viewport and not to the
  // widget.
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, widget->cursorRect(inside_call).center());
  QTest::keyClick(widget, Qt::Key_F5);
  EXPECT_EQ(FormatAt(*widget, call).foreground().color(), QColor(255, 0, 0));

  QTest::keyClick(widget, Qt::Key_F9);
  ASSERT_TRUE(Halted());
  EXPECT_EQ(FormatAt(*widget, call).fontWeight(), QFont::Bold);
}

}  // namespace
}  // namespace tav
