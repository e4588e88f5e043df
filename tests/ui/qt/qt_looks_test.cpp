// What the Qt back end shows of the model's looks: hints, cursors, window states, minimum sizes,
// icons, border icons and pen modes.
#include <gtest/gtest.h>

#include <QtGui/QHelpEvent>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QTreeWidget>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/ui/qt/qt_fixture.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/edit.h"
#include "ui/image_list.h"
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

// How far apart two colours stand in lightness: the ratio of their relative luminances, each with
// the glare of a screen added, from 1 (the same) to 21 (black on white). A frame that the eye
// finds on its ground stands 3 apart at least.
double Contrast(const QColor& one, const QColor& other) {
  const auto luminance = [](const QColor& color) {
    const auto linear = [](double part) {
      return part <= 0.03928 ? part / 12.92 : std::pow((part + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
  };
  const double lighter = std::max(luminance(one), luminance(other));
  const double darker = std::min(luminance(one), luminance(other));
  return (lighter + 0.05) / (darker + 0.05);
}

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

// A check box keeps its square, ticked or not: each side stands apart from the window's ground, so
// that a ticked box never reads as a lone tick.
TEST_F(QtLooksTest, ACheckBoxsSquareStandsApartFromTheWindowTickedOrNot) {
  auto* box = Make<TCheckBox>(8, 8, 200, 25);
  box->SetCaption("Show Object Inspector");
  auto* widget = WidgetOf<QCheckBox>(*box);
  QStyleOptionButton option;
  option.initFrom(widget);
  const QRect square =
      widget->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, widget);
  const QColor ground = widget->palette().color(QPalette::Window);
  for (const bool ticked : {false, true}) {
    box->SetChecked(ticked);
    const QImage shown = widget->grab().toImage();
    for (const QPoint side : {QPoint(square.left(), square.center().y()),
                              QPoint(square.right(), square.center().y()),
                              QPoint(square.center().x(), square.top()),
                              QPoint(square.center().x(), square.bottom())}) {
      EXPECT_GE(Contrast(shown.pixelColor(side), ground), 3) << ticked;
    }
  }
}

// The pictures of a box to tick, ticked and not (the control panel's overrides), read as the
// check box they stand for: a square apart from the window's ground, the two different.
TEST_F(QtLooksTest, ThePicturesOfABoxToTickShowItsSquareTickedOrNot) {
  TImageList images(nullptr);
  images.Add("checkbox-symbolic");
  images.Add("checkbox-checked-symbolic");
  const QColor ground = QApplication::palette().color(QPalette::Window);
  std::vector<QImage> pictures;
  for (const int index : {0, 1}) {
    QImage& picture = pictures.emplace_back(16, 16, QImage::Format_RGB32);
    picture.fill(ground);
    QPainter painter(&picture);
    TQtCanvas canvas(painter);
    canvas.Draw(0, 0, images, index);
    painter.end();
    int left = 0;  // of the square, on the middle row
    while (left < 16 && picture.pixelColor(left, 8) == ground) ++left;
    ASSERT_LT(left, 8) << index;
    EXPECT_GE(Contrast(picture.pixelColor(left, 8), ground), 3) << index;
  }
  EXPECT_NE(pictures[0], pictures[1]);
}

}  // namespace
}  // namespace tav::test
