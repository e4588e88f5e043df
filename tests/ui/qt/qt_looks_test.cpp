// What the Qt back end shows of the model's looks: hints, cursors, window states, minimum sizes,
// icons, border icons and pen modes.
#include <gtest/gtest.h>

#include <QtGui/QHelpEvent>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QTreeWidget>
#include <stdexcept>

#include "tests/support/temp_folder.h"
#include "tests/ui/qt/qt_fixture.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/lists/list_view.h"
#include "ui/qt/qt_canvas.h"
#include "ui/wait_cursor.h"

namespace tav::test {
namespace {

class QtLooksTest : public QtFixture {
 protected:
  // The shape of the cursor over every window of the program; the arrow when none stands over
  // the widgets' own.
  static Qt::CursorShape ScreenCursor() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
  }
};

TEST_F(QtLooksTest, AHintShowsItsTextAsTheToolTip) {
  auto* button = Make<TButton>();
  button->SetCaption("--");
  button->SetHint("Change color");
  EXPECT_EQ(WidgetOf(*button)->toolTip(), "Change color");
  button->SetHint("");
  EXPECT_EQ(WidgetOf(*button)->toolTip(), "");
}

TEST_F(QtLooksTest, AListCellCutShortShowsItsWholeTextAsItsHint) {
  auto* list = Make<TListView>(8, 8, 300, 120);
  list->AddColumn("Name", 40);
  list->AddColumn("Comment", 200);
  TListItem* row = list->Add();
  row->SetCaption("Acceleration feed forward");
  row->AddSubItem("short");
  auto* widget = WidgetOf<QTreeWidget>(*list);
  ASSERT_NE(widget, nullptr);
  const auto tip_at = [widget](int column) {
    const QRect cell = widget->visualRect(widget->model()->index(0, column));
    QHelpEvent help(QEvent::ToolTip, cell.center(), widget->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(widget->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(tip_at(1), "");  // shown whole
  EXPECT_EQ(tip_at(0), "Acceleration feed forward");
}

TEST_F(QtLooksTest, TheWaitCursorStandsDuringTheOperationAndTheArrowAfterItAlsoWhenItRaises) {
  Qt::CursorShape during = Qt::ArrowCursor;
  const auto operation = [&](bool raise) {
    TWaitCursor wait;
    during = ScreenCursor();
    if (raise) throw std::runtime_error("the drive did not answer");
  };
  operation(false);
  EXPECT_EQ(during, Qt::WaitCursor);
  EXPECT_EQ(ScreenCursor(), Qt::ArrowCursor);
  during = Qt::ArrowCursor;
  EXPECT_THROW(operation(true), std::runtime_error);
  EXPECT_EQ(during, Qt::WaitCursor);
  EXPECT_EQ(ScreenCursor(), Qt::ArrowCursor);
}

TEST_F(QtLooksTest, AControlsCursorShowsOverItsWidget) {
  auto* button = Make<TButton>();
  QWidget* widget = WidgetOf(*button);
  for (const auto& [cursor, shape] : {std::pair{crCross, Qt::CrossCursor},
                                      std::pair{crHandPoint, Qt::PointingHandCursor},
                                      std::pair{crHourGlass, Qt::WaitCursor}}) {
    button->SetCursor(cursor);
    EXPECT_EQ(widget->cursor().shape(), shape) << int{cursor};
  }
  button->SetCursor(crDefault);
  EXPECT_FALSE(widget->testAttribute(Qt::WA_SetCursor));  // the widget's own again
}

TEST_F(QtLooksTest, AMaximisedFormShowsMaximisedAndTheUsersRestoreComesBack) {
  TForm window(nullptr);
  window.SetWindowState(wsMaximized);
  window.Show();
  QWidget* widget = WidgetOf(window);
  EXPECT_TRUE(widget->isMaximized());
  widget->showNormal();
  EXPECT_EQ(window.WindowState(), wsNormal);
  window.SetWindowState(wsMaximized);
  EXPECT_TRUE(widget->isMaximized());
}

TEST_F(QtLooksTest, TheMinimumSizeHoldsAgainstTheUsersResize) {
  form_->SetClientSize(394, 252);
  form_->SetMinSize(325, 244);
  QWidget* widget = WidgetOf(*form_);
  EXPECT_EQ(widget->minimumSize(), QSize(325, 244));
  widget->resize(100, 100);
  Settle();
  EXPECT_EQ(widget->size(), QSize(325, 244));
  EXPECT_EQ(form_->Width(), 325);
  EXPECT_EQ(form_->Height(), 244);
}

TEST_F(QtLooksTest, TheFormsIconIsSetByItsName) {
  QWidget* widget = WidgetOf(*form_);
  form_->SetIcon("document-properties");
  EXPECT_EQ(widget->windowIcon().name(), "document-properties");
  EXPECT_FALSE(widget->windowIcon().isNull());
}

TEST_F(QtLooksTest, AColourIsTheGroundOfAWindowAndOfAFieldThatTakesInput) {
  form_->SetColor(clWhite);
  EXPECT_EQ(WidgetOf(*form_)->palette().color(QPalette::Window), QColor(Qt::white));
  auto* edit = Make<TEdit>();
  edit->SetColor(clBtnFace);
  EXPECT_EQ(WidgetOf(*edit)->palette().color(QPalette::Base),
            QApplication::palette().color(QPalette::Button));
  edit->SetColor(clDefault);
  EXPECT_EQ(WidgetOf(*edit)->palette().color(QPalette::Base),
            QApplication::palette().color(QPalette::Base));
}

TEST_F(QtLooksTest, TheProgramsIconFileIsThePictureOfAWindowWithoutOneOfItsOwn) {
  const TTempFolder folder;
  QImage picture(16, 16, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(QString::fromStdString(folder.Path("program.png"))));
  application_.SetIconFile(folder.Path("program.png"));
  EXPECT_FALSE(WidgetOf(*form_)->windowIcon().isNull());
  application_.SetIconFile("");
  EXPECT_TRUE(QApplication::windowIcon().isNull());
}

TEST_F(QtLooksTest, TheBorderIconsLeaveOutTheButtonsTheFormDoesNotWant) {
  TForm minimise_only(nullptr);
  minimise_only.BorderIcons = biMinimize;
  minimise_only.Show();
  const Qt::WindowFlags flags = WidgetOf(minimise_only)->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
  TForm close_only(nullptr);
  close_only.BorderIcons = biSystemMenu;
  close_only.Show();
  const Qt::WindowFlags close_flags = WidgetOf(close_only)->windowFlags();
  EXPECT_TRUE(close_flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(close_flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

// A mask pen keeps of what lies under it only what it has itself: on white it draws its colour,
// on a ground of another colour the channels they share.
TEST_F(QtLooksTest, AMaskPenDrawsAsAMask) {
  QImage image(20, 2, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    TQtCanvas canvas(painter);
    canvas.Brush = {RGB(0, 255, 255), bsSolid};
    canvas.FillRect({10, 0, 20, 2});
    canvas.Pen = {RGB(255, 255, 0), 1, psSolid, pmMask};
    canvas.Line(0, 0, 20, 0);
    canvas.Pen.Mode = pmCopy;
    canvas.Line(0, 1, 20, 1);
  }
  EXPECT_EQ(image.pixelColor(5, 0), QColor(255, 255, 0));   // on white: the pen
  EXPECT_EQ(image.pixelColor(15, 0), QColor(0, 255, 0));    // yellow and cyan share green
  EXPECT_EQ(image.pixelColor(15, 1), QColor(255, 255, 0));  // a copy pen covers the ground
}

}  // namespace
}  // namespace tav::test
