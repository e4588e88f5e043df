// The name dialog on the Qt back end, offscreen: the comment's lines between the memo's widget,
// which separates them by LF, and the setup's comment, which separates them by CR LF.
#include "scope/forms/set_name_dlg.h"

#include <QtTest/QTest>
#include <QtWidgets/QPlainTextEdit>

#include "tests/ui/qt/qt_fixture.h"

namespace tav {
namespace {

class SetNameDlgQtTest : public test::QtFixture {};

TEST_F(SetNameDlgQtTest, ALineTypedInTheMemoJoinsTheCommentByCrLfAndShowsAgainUnchanged) {
  TSetNameDlg dialog(nullptr);
  dialog.SetComment("first\r\nsecond");
  dialog.Show();
  auto* memo = WidgetOf<QPlainTextEdit>(*dialog.CommentMemo);
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->toPlainText(), "first\nsecond");
  memo->moveCursor(QTextCursor::End);
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClicks(memo, "third");
  EXPECT_EQ(dialog.Comment(), "first\r\nsecond\r\nthird");
  dialog.SetComment(dialog.Comment());
  EXPECT_EQ(memo->toPlainText(), "first\nsecond\nthird");
  EXPECT_EQ(dialog.Comment(), "first\r\nsecond\r\nthird");
}

}  // namespace
}  // namespace tav
