// Forms shown with the Qt back end open over the middle of the window the user works in, none
// beyond the screen's work area, each wide enough for its title.
#include <QtGui/QScreen>

#include "tests/ui/qt/qt_fixture.h"

namespace tav {
namespace {

class QtWindowPlaceTest : public test::QtFixture {
 protected:
  QtWindowPlaceTest() { WidgetOf(*form_)->move(0, 0); }  // the window the user works in

  std::unique_ptr<TForm> Shown(int width, int height, TFormBorderStyle style) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetClientSize(width, height);
    form->SetBorderStyle(style);
    form->Show();
    return form;
  }
  static QRect WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(QtWindowPlaceTest, ADialogShowsOverTheMiddleOfTheWindowTheUserWorksIn) {
  const std::unique_ptr<TForm> dialog = Shown(200, 100, bsDialog);
  const QRect place = WidgetOf(*dialog)->geometry();
  EXPECT_NEAR(place.center().x(), WidgetOf(*form_)->geometry().center().x(), 1);
  EXPECT_NEAR(place.center().y(), WidgetOf(*form_)->geometry().center().y(), 1);
}

TEST_F(QtWindowPlaceTest, AToolWindowShowsOverTheWindowTheUserWorksInAndStaysWhereItWas) {
  const std::unique_ptr<TForm> tool = Shown(200, 150, bsSizeable);
  QWidget* widget = WidgetOf(*tool);
  EXPECT_NEAR(widget->geometry().center().x(), WidgetOf(*form_)->geometry().center().x(), 1);
  EXPECT_NEAR(widget->geometry().center().y(), WidgetOf(*form_)->geometry().center().y(), 1);
  widget->move(30, 40);  // by the user
  tool->Hide();
  tool->Show();
  EXPECT_EQ(widget->pos(), QPoint(30, 40));
}

TEST_F(QtWindowPlaceTest, AWindowIsWideEnoughForItsTitle) {
  auto dialog = std::make_unique<TForm>(nullptr);
  dialog->SetClientSize(120, 80);
  dialog->SetBorderStyle(bsDialog);
  dialog->SetCaption("Select the data to be imported.");
  dialog->Show();
  QWidget* widget = WidgetOf(*dialog);
  QFont title_font = widget->font();
  title_font.setBold(true);
  const QFontMetrics title(title_font);
  // The title in bold beside the window's icon and close box, which take a line's height each.
  EXPECT_GT(widget->width(),
            title.horizontalAdvance(widget->windowTitle()) + 2 * title.height());
  EXPECT_EQ(dialog->Width(), widget->width());  // its controls take the width
}

TEST_F(QtWindowPlaceTest, AWindowLargerThanTheScreenShrinksToItsWorkArea) {
  const std::unique_ptr<TForm> large = Shown(4000, 3000, bsSizeable);
  EXPECT_TRUE(WorkArea().contains(WidgetOf(*large)->geometry()));
  EXPECT_LT(large->Width(), WorkArea().width());
  EXPECT_LT(large->Height(), WorkArea().height());
}

TEST_F(QtWindowPlaceTest, AWindowPlacedByItsCoordinatesOffTheScreenMovesOntoIt) {
  auto placed = std::make_unique<TForm>(nullptr);
  placed->SetPosition(poDesigned);
  placed->SetBounds(5000, -300, 300, 200);
  placed->Show();
  EXPECT_TRUE(WorkArea().contains(WidgetOf(*placed)->geometry()));
  EXPECT_EQ(WidgetOf(*placed)->size(), QSize(300, 200));
}

TEST_F(QtWindowPlaceTest, AWindowThatGrowsWhileShownStaysOnTheScreen) {
  form_->SetClientSize(form_->Width() + 3000, form_->Height());
  EXPECT_TRUE(WorkArea().contains(WidgetOf(*form_)->geometry()));
}

}  // namespace
}  // namespace tav
