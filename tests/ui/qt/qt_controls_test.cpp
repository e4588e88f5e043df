// Round trips of the simple controls: the model's change shows in the widget, the user's
// action in the widget fires the model's event.
#include <QtGui/QScreen>
#include <QtGui/QTextBlock>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <algorithm>
#include <string>

#include "runtime/exception.h"
#include "tests/ui/qt/qt_fixture.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/group_box.h"
#include "ui/controls/label.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "ui/controls/progress_bar.h"
#include "ui/controls/radio_button.h"
#include "ui/controls/rich_edit.h"
#include "ui/controls/spin_edit.h"
#include "ui/controls/status_bar.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {
namespace {

using QtControlsTest = test::QtFixture;

// The test shows the pattern of the others: Make builds the control on the fixture's form, the
// model is changed, and WidgetOf returns the Qt widget behind it, or null when the widget is of
// another class, hence the ASSERT before it is used. The "&" reaches QPushButton untouched, since
// Qt itself reads it as the mnemonic sign. The geometry is Make's default bounds.
TEST_F(QtControlsTest, Button) {
  auto* button = Make<TButton>();
  button->SetCaption("&Apply");
  int clicks = 0;
  button->OnClick = [&](TComponent&) { ++clicks; };
  auto* widget = WidgetOf<QPushButton>(*button);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->text(), "&Apply");
  EXPECT_EQ(widget->geometry(), QRect(8, 8, 120, 25));
  // Enabled goes off and on again before the click: QTest's click does nothing on a disabled
  // widget, so the count of 1 also proves that enabling reached Qt.
  button->SetEnabled(false);
  EXPECT_FALSE(widget->isEnabled());
  button->SetEnabled(true);
  QTest::mouseClick(widget, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(QtControlsTest, LabelAndPanelShowTheirCaptionWithoutTheMnemonicSign) {
  auto* label = Make<TLabel>();
  label->SetCaption("&Code && mask \xB0");  // Windows-1252 degree sign
  // A single "&" is dropped, "&&" becomes one "&", and the byte B0 becomes U+00B0, which is C2 B0
  // in UTF-8.
  EXPECT_EQ(WidgetOf<QLabel>(*label)->text(), QString::fromUtf8("Code & mask \xC2\xB0"));
  auto* panel = Make<TPanel>(8, 40);
  panel->SetCaption("Panel");
  EXPECT_EQ(WidgetOf<QLabel>(*panel)->text(), "Panel");
}

TEST_F(QtControlsTest, ALabelShowsItsFontsColourAndTheDesktopsAgainWhenItHasNone) {
  auto* label = Make<TLabel>();
  label->SetCaption("Safety Volt. Enable");
  TFont font = label->Font();
  font.Color = clRed;
  label->SetFont(font);
  // The widget is fetched once and read again after the second SetFont, so a font change has to
  // restyle the same widget and not replace it.
  const auto* widget = WidgetOf<QLabel>(*label);
  EXPECT_EQ(widget->palette().color(QPalette::WindowText), QColor(Qt::red));
  font.Color = clDefault;
  label->SetFont(font);
  EXPECT_EQ(widget->palette().color(QPalette::WindowText),
            QApplication::palette().color(QPalette::WindowText));
}

TEST_F(QtControlsTest, AClickOnALabelFiresItsClick) {
  auto* label = Make<TLabel>();
  label->SetCaption("https://www.tavrio.example");
  int clicks = 0;
  label->OnClick = [&](TComponent&) { ++clicks; };
  // The right click comes first and must not count; with the left one after it the total stays at
  // 1.
  QTest::mouseClick(WidgetOf<QLabel>(*label), Qt::RightButton);
  QTest::mouseClick(WidgetOf<QLabel>(*label), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(QtControlsTest, Edit) {
  auto* edit = Make<TEdit>();
  std::vector<std::string> changes;
  // The handler is set before SetText, so the list records the program's change as well as the
  // user's: "12" from the code, then "123" from the key. The key lands after the "2" because
  // setText leaves the cursor at the end.
  edit->OnChange = [&](TComponent&) { changes.push_back(edit->Text()); };
  edit->SetText("12");
  auto* widget = WidgetOf<QLineEdit>(*edit);
  EXPECT_EQ(widget->text(), "12");
  widget->setFocus();
  QTest::keyClicks(widget, "3");
  EXPECT_EQ(edit->Text(), "123");
  EXPECT_EQ(changes, (std::vector<std::string>{"12", "123"}));
  edit->SetReadOnly(true);
  EXPECT_TRUE(widget->isReadOnly());
}

TEST_F(QtControlsTest, MemoAppendsLinesAndTakesTyping) {
  auto* memo = Make<TMemo>(8, 8, 300, 200);
  memo->Lines().Add("first");
  memo->Lines().Add("second");
  auto* widget = WidgetOf<QPlainTextEdit>(*memo);
  EXPECT_EQ(widget->toPlainText(), "first\nsecond");
  memo->Lines().Delete(0);
  EXPECT_EQ(widget->toPlainText(), "second");
  int changes = 0;
  memo->OnChange = [&](TComponent&) { ++changes; };
  widget->moveCursor(QTextCursor::End);
  QTest::keyClick(widget, Qt::Key_Return);
  QTest::keyClicks(widget, "typed");
  ASSERT_EQ(memo->Lines().Count(), 2);
  EXPECT_EQ(memo->Lines()[1], "typed");
  // Only that something was reported is checked, as the number of changes for one Return and five
  // letters is left open.
  EXPECT_GT(changes, 0);
  memo->SetCaretLine(0);
  EXPECT_EQ(widget->textCursor().blockNumber(), 0);
}

// SelAttributes acts as the pen for the text added next: each Add takes the colour and style set
// at that moment. Typing in the widget must then come back into the model's lines.
TEST_F(QtControlsTest, RichEditColoursEachLineAsItWasAdded) {
  auto* rich = Make<TRichEdit>(8, 8, 300, 200);
  rich->SelAttributes.Color = clRed;
  rich->Lines().Add("red");
  rich->SelAttributes.Color = clBlue;
  rich->SelAttributes.Style = fsBold;
  rich->Lines().Add("blue");
  auto* widget = WidgetOf<QPlainTextEdit>(*rich);
  EXPECT_EQ(widget->toPlainText(), "red\nblue");
  QTextCursor cursor(widget->document()->findBlockByNumber(1));
  // charFormat tells the format of the character before the cursor, so the cursor has to step past
  // the "b" to read the format of the text in block 1.
  cursor.movePosition(QTextCursor::NextCharacter);
  EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(0, 0, 255));
  EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
  widget->moveCursor(QTextCursor::End);
  QTest::keyClicks(widget, "!");
  EXPECT_EQ(rich->Lines()[1], "blue!");
}

TEST_F(QtControlsTest, RichEditShowsRunsWithinALineAndReportsTheCaretBack) {
  auto* rich = Make<TRichEdit>(8, 8, 300, 200);
  rich->SelAttributes.Color = clRed;
  rich->Lines().Add("abc");
  rich->SelAttributes.Color = clBlue;
  // Replacing the line keeps the format of the part that is unchanged: "abc" stays red, and only
  // the new "def" takes the blue that is set now.
  rich->Lines().SetString(0, "abcdef");
  auto* widget = WidgetOf<QPlainTextEdit>(*rich);
  // The colour is that of the character left of the position: 3 reads the "c" and 4 reads the "d",
  // the two sides of the border between the runs.
  const auto colour_after = [&](int position) {
    QTextCursor cursor(widget->document());
    cursor.setPosition(position);
    return cursor.charFormat().foreground().color();
  };
  EXPECT_EQ(widget->toPlainText(), "abcdef");
  EXPECT_EQ(colour_after(3), QColor(255, 0, 0));
  EXPECT_EQ(colour_after(4), QColor(0, 0, 255));
  rich->Lines().Add("gh");
  // In the model "abcdef" takes 0 to 5 and CR LF takes 6 and 7, so "g" is at 8, while in the
  // widget it is at 7.
  rich->SetSelection(8, 1);  // "g": the model counts CR LF, the widget one character
  EXPECT_EQ(widget->textCursor().selectedText(), "g");
  // Now the other way round: the widget selects its first character and the model must report it.
  // On the first line no line break comes before, so both count alike.
  widget->moveCursor(QTextCursor::Start);
  widget->moveCursor(QTextCursor::Right, QTextCursor::KeepAnchor);
  EXPECT_EQ(rich->SelStart(), 0);
  EXPECT_EQ(rich->SelLength(), 1);
}

TEST_F(QtControlsTest, CheckBox) {
  auto* check = Make<TCheckBox>();
  check->SetCaption("Enable");
  int clicks = 0;
  check->OnClick = [&](TComponent&) { ++clicks; };
  auto* widget = WidgetOf<QCheckBox>(*check);
  check->SetChecked(true);
  EXPECT_TRUE(widget->isChecked());
  // The click goes near the left edge at half height, where the box is drawn, because QCheckBox
  // takes clicks only on its box and caption and not on its whole width.
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, widget->height() / 2));
  EXPECT_FALSE(check->Checked());
  // Setting the state from code fires OnClick too: one event is from SetChecked(true), the other
  // from the mouse, which clears the box again.
  EXPECT_EQ(clicks, 2);
}

// Both buttons have the form as their parent, which makes them one group. The first click moves
// the check from one to the other; the second hits the button already checked, which neither
// clears it nor fires OnClick again, so the count ends at 1.
TEST_F(QtControlsTest, RadioButtonsStayExclusiveAndAClickOnTheCheckedOneKeepsIt) {
  auto* first = Make<TRadioButton>(8, 8);
  auto* second = Make<TRadioButton>(8, 40);
  first->SetChecked(true);
  int clicks = 0;
  second->OnClick = [&](TComponent&) { ++clicks; };
  QTest::mouseClick(WidgetOf(*second), Qt::LeftButton, {}, QPoint(5, 12));
  EXPECT_TRUE(second->Checked());
  EXPECT_FALSE(WidgetOf<QRadioButton>(*first)->isChecked());
  QTest::mouseClick(WidgetOf(*second), Qt::LeftButton, {}, QPoint(5, 12));
  EXPECT_TRUE(WidgetOf<QRadioButton>(*second)->isChecked());
  EXPECT_EQ(clicks, 1);
}

TEST_F(QtControlsTest, SpinEdit) {
  auto* spin = Make<TSpinEdit>();
  spin->SetRange(0, 10);
  spin->SetValue(4);
  auto* widget = WidgetOf<QSpinBox>(*spin);
  EXPECT_EQ(widget->value(), 4);
  EXPECT_EQ(widget->maximum(), 10);
  int changes = 0;
  // The handler is set after SetRange and SetValue, so the one change counted is the key's step
  // from 4 to 5.
  spin->OnChange = [&](TComponent&) { ++changes; };
  QTest::keyClick(widget, Qt::Key_Up);
  EXPECT_EQ(spin->Value(), 5);
  EXPECT_EQ(changes, 1);
}

TEST_F(QtControlsTest, ProgressBarAndStatusBarShowTheirValues) {
  auto* progress = Make<TProgressBar>();
  progress->SetPosition(40);
  EXPECT_EQ(WidgetOf<QProgressBar>(*progress)->value(), 40);
  // The bar is made with no width and at the top; the form's 400 by 300 client area decides its
  // place: the full width, and 300 - 22 = 278 from the top.
  auto* status = Make<TStatusBar>(0, 0, 0, 22);
  status->AddPanel(100);
  status->AddPanel(50);
  status->SetPanelText(1, "Online");
  const auto labels = WidgetOf(*status)->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 2);
  EXPECT_EQ(labels[1]->text(), "Online");
  EXPECT_EQ(WidgetOf(*status)->geometry(), QRect(0, 278, 400, 22));  // along the bottom
}

TEST_F(QtControlsTest, GroupBoxHoldsItsControlsInsideItsFrame) {
  auto* group = Make<TGroupBox>(8, 8, 200, 100);
  group->SetCaption("Action");
  // The button is built by hand, since Make would put it on the form: the form owns it, but its
  // parent, and so the area it fills, is the group box.
  auto* inner = new TButton(form_.get());
  inner->SetAlign(alClient);
  inner->SetParent(group);
  EXPECT_EQ(WidgetOf<QGroupBox>(*group)->title(), "Action");
  EXPECT_EQ(WidgetOf(*inner)->parentWidget(), WidgetOf(*group));
  // Below the caption, as high as designed: the group grows by what its caption needs more.
  const int top = WidgetOf<QGroupBox>(*group)->contentsRect().top();
  // The frame takes 2 at each side and at the bottom, and 18 at the top in the design: 200 - 4 =
  // 196 wide and 100 - 18 - 2 = 80 high. A taller caption moves the button down but does not
  // shrink it.
  EXPECT_EQ(WidgetOf(*inner)->geometry(), QRect(2, std::max(top, 18), 196, 80));
}

TEST_F(QtControlsTest, AnExceptionInAHandlerShowsAsAnErrorMessage) {
  auto* button = Make<TButton>();
  button->OnClick = [](TComponent&) { throw Exception("Nothing to save"); };
  QString shown;
  // The look at the box is posted before the click, because the click does not return while the
  // modal box is open. The box's own loop runs the posted function, which reads the box and closes
  // it with Return; posted after the click it would come too late.
  application_.Post([&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    shown = box->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  QTest::mouseClick(WidgetOf(*button), Qt::LeftButton);
  EXPECT_EQ(shown, "Nothing to save");  // the box came and went; the click did not end the test
}

// A message taller than half the screen shows its first paragraph, the others under "Show
// Details...", where they scroll: the box stays on the screen.
TEST_F(QtControlsTest, AMessageTooLongForTheScreenKeepsItsBoxOnTheScreen) {
  std::string names;
  for (int i = 0; i < 2000; ++i) names += "Parameter " + std::to_string(i) + ", ";
  QString shown;
  QString details;
  QRect frame;
  QRect room;
  // Posted first for the same reason: MessageDlg returns only when the box is closed, so texts and
  // geometry are copied out while it is still open.
  application_.Post([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = box->text();
    details = box->detailedText();
    frame = box->frameGeometry();
    room = box->screen()->availableGeometry();
    QTest::keyClick(box, Qt::Key_Return);
  });
  // Two CR end a paragraph. The first one becomes the box's text, the rest goes to the details
  // with each CR turned into LF, so "Offset.\r\rDone." is found there as "Offset.\n\nDone.".
  MessageDlg("The image is loaded.\r\rThe login may not change " + names + "Offset.\r\rDone.",
             mtInformation, mbOK);
  EXPECT_EQ(shown, "The image is loaded.");
  EXPECT_TRUE(details.startsWith("The login may not change Parameter 0, Parameter 1, "))
      << details.left(80).toStdString();
  EXPECT_TRUE(details.endsWith("Offset.\n\nDone.")) << details.right(80).toStdString();
  EXPECT_LE(frame.height(), room.height());
}

}  // namespace
}  // namespace tav
