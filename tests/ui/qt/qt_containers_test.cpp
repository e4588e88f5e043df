// Round trips of forms, containers, menus, tool bars and custom painting.
#include <QtGui/QContextMenuEvent>
#include <QtGui/QImage>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include "tests/ui/qt/qt_fixture.h"
#include "ui/action_list.h"
#include "ui/image_list.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/controls/graph/graph_control.h"
#include "ui/controls/page_control.h"
#include "ui/controls/paint_box.h"
#include "ui/controls/panel.h"
#include "ui/controls/button.h"
#include "ui/controls/scroll_box.h"
#include "ui/controls/splitter.h"
#include "ui/controls/tool_bar.h"

namespace tav {
namespace {

using QtContainersTest = test::QtFixture;

TEST_F(QtContainersTest, FormShowsCaptionAndSizeAndAsksBeforeTheUserClosesIt) {
  form_->SetCaption("Debug Window");
  QWidget* window = WidgetOf(*form_);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isWindow());
  EXPECT_EQ(window->windowTitle(), "Debug Window");
  EXPECT_EQ(window->size(), QSize(400, 300));
  bool can_close = false;
  // The handler holds can_close by reference, so changing the variable turns the same handler from
  // refusing to allowing.
  form_->OnCloseQuery = [&](TComponent&, bool& allow) { allow = can_close; };
  // Closing goes through the widget, as the user does it. A refusal has to leave both the model
  // and the window visible; otherwise the two would disagree.
  window->close();
  EXPECT_TRUE(form_->Visible());
  EXPECT_TRUE(window->isVisible());
  can_close = true;
  window->close();
  EXPECT_FALSE(form_->Visible());
  EXPECT_FALSE(window->isVisible());
}

TEST_F(QtContainersTest, TheUsersResizeReachesTheModelWhichRealignsTheControls) {
  auto* panel = Make<TPanel>();
  panel->SetAlign(alClient);
  // The size is changed on the widget and not on the form, so the new size has to travel from Qt
  // to the model. The model then realigns the panel, and the result goes back to the panel's
  // widget.
  WidgetOf(*form_)->resize(500, 350);
  EXPECT_EQ(form_->Width(), 500);
  EXPECT_EQ(panel->BoundsRect(), (TRect{0, 0, 500, 350}));
  EXPECT_EQ(WidgetOf(*panel)->size(), QSize(500, 350));
}

TEST_F(QtContainersTest, PageControlShowsTabsOfVisiblePagesAndTheUsersChoice) {
  auto* pages = Make<TPageControl>(0, 0, 400, 300);
  auto* first = new TTabSheet(form_.get());
  first->SetCaption("Objects");
  first->SetPageControl(pages);
  auto* second = new TTabSheet(form_.get());
  second->SetCaption("Threads");
  second->SetPageControl(pages);
  auto* tabs = WidgetOf(*pages)->findChild<QTabBar*>();
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(1), "Threads");
  EXPECT_TRUE(WidgetOf(*first)->isVisible());
  EXPECT_FALSE(WidgetOf(*second)->isVisible());
  int changes = 0;
  pages->OnChange = [&](TComponent&) { ++changes; };
  // A real click on the tab, not a call on the model: the choice must reach ActivePage and be told
  // exactly once.
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_EQ(pages->ActivePage(), second);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(WidgetOf(*second)->isVisible());
  // Hiding the tabs leaves the second page active. With no tab left the bar disappears, and the
  // page gets the full 400 by 300.
  first->SetTabVisible(false);
  second->SetTabVisible(false);
  EXPECT_FALSE(tabs->isVisible());
  EXPECT_EQ(WidgetOf(*second)->geometry(), QRect(0, 0, 400, 300));
}

TEST_F(QtContainersTest, ScrollBoxReachesAsFarAsItsControls) {
  auto* box = Make<TScrollBox>(0, 0, 200, 100);
  auto* far = new TPanel(form_.get());
  far->SetBounds(150, 300, 100, 40);
  far->SetParent(box);
  auto* area = WidgetOf<QScrollArea>(*box);
  // The inner widget extends to the far edges of the panel: 150 + 100 = 250 across and 300 + 40 =
  // 340 down.
  EXPECT_EQ(area->widget()->size(), QSize(250, 340));
  // Controls in the box become children of the area's inner widget, since that is what the bars
  // move.
  EXPECT_EQ(WidgetOf(*far)->parentWidget(), area->widget());
}

// A panel filling a scroll box that its contents make wider and higher than the box: the box
// scrolls over it and keeps its size, and so does the window.
TEST_F(QtContainersTest, AScrollBoxScrollsOverAFillingPanelThatNeedsMoreThanItAndKeepsItsSize) {
  auto* box = Make<TScrollBox>(0, 0, 200, 100);
  box->SetAlign(alClient);
  auto* panel = new TPanel(form_.get());
  panel->SetAlign(alClient);
  panel->SetParent(box);
  auto* button = new TButton(form_.get());
  button->SetBounds(8, 8, 75, 25);
  button->SetParent(panel);
  // Eighty wide letters need far more room than the 75 set above, which makes the contents too
  // wide for the box.
  button->SetCaption(std::string(80, 'W'));
  auto* below = new TButton(form_.get());
  // The lower edge at 400 + 25 = 425 lies beyond the 300 of the form and makes the contents too
  // high.
  below->SetBounds(8, 400, 75, 25);
  below->SetParent(panel);
  // The needs of the contents end at the scroll box. If they passed through it, the form would
  // grow beyond its 400 by 300.
  EXPECT_EQ(form_->ClientWidth(), 400);
  EXPECT_EQ(form_->ClientHeight(), 300);
  EXPECT_EQ(box->Width(), 400);
  EXPECT_GE(panel->Width(), button->Left() + button->Width());
  EXPECT_GE(panel->Height(), below->Top() + below->Height());
  auto* area = WidgetOf<QScrollArea>(*box);
  EXPECT_EQ(area->widget()->size(), QSize(panel->Width(), panel->Height()));
}

// A filling panel that needs more height than the box: the vertical bar shows and the panel
// takes the width it leaves, so that no horizontal bar shows for nothing. Once the window is
// higher than the panel needs, the panel fills the box again and no bar shows; a panel aligned
// inside it follows without holding the box at its former size.
TEST_F(QtContainersTest, AScrollBoxShowsABarOnlyWhereItsFillingPanelNeedsMore) {
  auto* box = Make<TScrollBox>(0, 0, 200, 100);
  box->SetAlign(alClient);
  auto* panel = new TPanel(form_.get());
  panel->SetAlign(alClient);
  panel->SetParent(box);
  auto* inner = new TPanel(form_.get());
  inner->SetAlign(alClient);
  inner->SetParent(panel);
  auto* below = new TButton(form_.get());
  // The panel needs a height of 425 for this button: more than the form's 300, less than the 600
  // and 500 set later.
  below->SetBounds(8, 400, 75, 25);
  below->SetParent(panel);
  Settle();
  auto* area = WidgetOf<QScrollArea>(*box);
  EXPECT_TRUE(area->verticalScrollBar()->isVisible());
  EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
  // The vertical bar takes some of the width. The panel must follow the viewport and not the box,
  // or it would be too wide by the bar and call up the horizontal one.
  EXPECT_EQ(area->widget()->width(), area->viewport()->width());
  form_->SetClientSize(400, 600);
  Settle();
  EXPECT_FALSE(area->verticalScrollBar()->isVisible());
  EXPECT_EQ(area->widget()->size(), QSize(400, 600));
  EXPECT_EQ(inner->Height(), 600);
  // 500 is still more than the 425 needed, but less than before. The inner panel was 600 high a
  // moment ago; if that height counted as a need, the box could not shrink and a bar would show.
  form_->SetClientSize(400, 500);
  Settle();
  EXPECT_EQ(area->widget()->size(), QSize(400, 500));
  EXPECT_EQ(inner->Height(), 500);
}

// A box that keeps a least width for what it shows widens its window with its font.
TEST_F(QtContainersTest, AScrollBoxKeepsItsLeastColumnsOfItsFont) {
  auto* box = new TScrollBox(form_.get());
  box->LeastColumns = 80;
  box->SetAlign(alClient);
  box->SetParent(form_.get());
  // The least width is 80 average characters of the box's font. The form's 400 holds where the
  // font is narrow enough, so the expected value is the larger of the two.
  EXPECT_EQ(form_->ClientWidth(),
            std::max(400, 80 * WidgetOf(*box)->fontMetrics().averageCharWidth()));
}

TEST_F(QtContainersTest, DraggingTheSplitterResizesTheControlBeforeIt) {
  auto* left = Make<TPanel>(0, 0, 100, 10);
  left->SetAlign(alLeft);
  auto* splitter = Make<TSplitter>(0, 0, 4, 10);
  splitter->SetAlign(alLeft);
  QWidget* bar = WidgetOf(*splitter);
  // The bar begins where the left panel ends, at 100, and alignment stretches it from the 10 given
  // to the form's height of 300.
  EXPECT_EQ(bar->geometry(), QRect(100, 0, 4, 300));
  const QPoint start = bar->mapToGlobal(QPoint(2, 50));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 50), QPointF(start), Qt::LeftButton,
                    Qt::LeftButton, {});
  QApplication::sendEvent(bar, &press);
  // A move has no button that caused it, hence NoButton, but tells which are held, hence
  // LeftButton after it. The local and the global position both advance by 40.
  QMouseEvent move(QEvent::MouseMove, QPointF(42, 50), QPointF(start + QPoint(40, 0)), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(bar, &move);
  // 100 + 40 = 140. No release has been sent, so the panel is resized during the drag and not at
  // its end.
  EXPECT_EQ(left->Width(), 140);
  EXPECT_EQ(bar->geometry().left(), 140);
}

TEST_F(QtContainersTest, ToolButtonsShowTheirImageAndActionAndTakeClicks) {
  auto* images = new TImageList(form_.get());
  images->Add("list-add");
  auto* bar = new TToolBar(form_.get());
  bar->SetImages(images);
  bar->SetParent(form_.get());
  auto* actions = new TActionList(form_.get());
  auto* action = new TAction(actions);
  action->SetCaption("Add");
  // An index into the image list set on the tool bar, where the icon added above is number 0.
  action->SetImageIndex(0);
  int executed = 0;
  action->OnExecute = [&](TComponent&) { ++executed; };
  auto* button = new TToolButton(form_.get());
  button->SetParent(bar);
  button->SetAction(action);
  auto* check = new TToolButton(form_.get());
  check->Style = tbsCheck;
  check->SetParent(bar);
  auto* widget = WidgetOf<QToolButton>(*button);
  ASSERT_NE(widget, nullptr);
  EXPECT_FALSE(widget->icon().isNull());
  EXPECT_EQ(widget->toolTip(), "Add");  // the caption without a hint
  // The hint is set after the button was given the action, so the change has to be passed on to
  // the existing widget.
  action->SetHint("Add a row");
  EXPECT_EQ(widget->toolTip(), "Add a row");
  // QRect::right() is the last column inside the rectangle, so one more is where the next button
  // starts without a gap.
  EXPECT_EQ(WidgetOf(*check)->geometry().left(), widget->geometry().right() + 1);
  QTest::mouseClick(widget, Qt::LeftButton);
  EXPECT_EQ(executed, 1);
  action->SetEnabled(false);
  EXPECT_FALSE(widget->isEnabled());
  // This button has no action. The click turns it on by its style alone, and the model and the
  // widget must agree about it.
  QTest::mouseClick(WidgetOf(*check), Qt::LeftButton);
  EXPECT_TRUE(check->Down());
  EXPECT_TRUE(WidgetOf<QToolButton>(*check)->isChecked());
}

TEST_F(QtContainersTest, MainMenuAndPopupMenuRunTheirEntries) {
  auto* menu = new TMainMenu(form_.get());
  auto* file = new TMenuItem(&menu->Items());
  file->SetCaption("&File");
  auto* save = new TMenuItem(file);
  save->SetCaption("&Save");
  int saved = 0;
  save->OnClick = [&](TComponent&) { ++saved; };
  form_->SetMenu(menu);
  auto* bar = WidgetOf(*form_)->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 1);
  QMenu* file_menu = bar->actions()[0]->menu();
  ASSERT_NE(file_menu, nullptr);
  file_menu->popup(QPoint(0, 0));  // the user opens it
  // Triggers the Qt entry itself, so the call has to come back from Qt to OnClick of the model's
  // item.
  file_menu->actions()[0]->trigger();
  EXPECT_EQ(saved, 1);
  save->SetEnabled(false);
  EXPECT_FALSE(file_menu->actions()[0]->isEnabled());
  file_menu->close();
  // The menu bar's height is added to the window, so the form keeps its client area of 400 by 300.
  EXPECT_EQ(WidgetOf(*form_)->size(), QSize(400, 300 + bar->sizeHint().height()));

  auto* popup = new TPopupMenu(form_.get());
  auto* copy = new TMenuItem(&popup->Items());
  copy->SetCaption("Copy");
  int popped = 0;
  popup->OnPopup = [&](TComponent&) { ++popped; };
  auto* panel = Make<TPanel>();
  panel->SetPopupMenu(popup);
  QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(5, 5),
                            WidgetOf(*panel)->mapToGlobal(QPoint(5, 5)));
  // The event is sent to the panel's widget directly. OnPopup is called once, and the menu that
  // opens is then found as the active popup.
  QApplication::sendEvent(WidgetOf(*panel), &context);
  EXPECT_EQ(popped, 1);
  auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->actions()[0]->text(), "Copy");
  shown->close();
}

TEST_F(QtContainersTest, MenuEntriesCarryTheirActionsShortCuts) {
  auto* actions = new TActionList(form_.get());
  auto* popup = new TPopupMenu(form_.get());
  // Pairs of the model's short cut and the key sequence Qt should show for it. They cover a
  // letter, two modifiers at once, a function key alone and a named key; 0 means no short cut and
  // gives an empty sequence.
  const struct {
    uint16_t short_cut;
    QKeySequence shown;
  } cases[] = {{KeyShortCut('A', ssCtrl), QKeySequence(Qt::CTRL | Qt::Key_A)},
               {KeyShortCut('I', ssCtrl | ssShift), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
               {KeyShortCut(VK_F5), QKeySequence(Qt::Key_F5)},
               {KeyShortCut(VK_DELETE, ssAlt), QKeySequence(Qt::ALT | Qt::Key_Delete)},
               {0, QKeySequence()}};
  // Entries are added in the order of the table, so action i of the shown menu belongs to case i
  // below.
  for (const auto& entry : cases) {
    auto* action = new TAction(actions);
    action->SetCaption("Entry");
    action->ShortCut = entry.short_cut;
    AddMenuItem(popup->Items(), action);
  }
  auto* panel = Make<TPanel>();
  panel->SetPopupMenu(popup);
  QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(5, 5),
                            WidgetOf(*panel)->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(WidgetOf(*panel), &context);
  auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->actions().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(shown->actions()[static_cast<int>(i)]->shortcut(), cases[i].shown) << i;
    // The text stays the bare caption: the keys are carried by the short cut and not written into
    // the text.
    EXPECT_EQ(shown->actions()[static_cast<int>(i)]->text(), "Entry") << i;
  }
  shown->close();
}

// A disabled entry tells why in its tip, which follows the action's hint.
TEST_F(QtContainersTest, AMenuEntryShowsItsActionsHintAsItsTip) {
  auto* actions = new TActionList(form_.get());
  auto* action = new TAction(actions);
  action->SetCaption("&Curves");
  auto* menu = new TMainMenu(form_.get());
  auto* services = new TMenuItem(&menu->Items());
  services->SetCaption("&Services");
  AddMenuItem(*services, action);
  form_->SetMenu(menu);
  QMenu* shown = WidgetOf(*form_)->findChild<QMenuBar*>()->actions()[0]->menu();
  ASSERT_NE(shown, nullptr);
  shown->popup(QPoint(0, 0));
  EXPECT_TRUE(shown->toolTipsVisible());
  // Held through the changes below, so these have to update the existing Qt entry; one replaced by
  // a new entry would leave this pointer behind.
  QAction* entry = shown->actions()[0];
  EXPECT_EQ(entry->toolTip(), "Curves");  // Qt's own tip, which the menu does not show
  action->SetEnabled(false);
  action->SetHint("Curves: the service could not be started");
  // The hint passes from the action to the menu item and from there to the Qt entry, and both ends
  // are checked.
  EXPECT_EQ(services->Items(0)->Hint(), "Curves: the service could not be started");
  EXPECT_FALSE(entry->isEnabled());
  EXPECT_EQ(entry->toolTip(), "Curves: the service could not be started");
  // An empty hint must not leave the old reason standing. The tip falls back to the one Qt makes
  // from the text without its ampersand.
  action->SetHint("");
  EXPECT_EQ(entry->toolTip(), "Curves");
  shown->close();
}

TEST_F(QtContainersTest, PaintBoxPaintsThroughTheCanvasAndHearsTheMouse) {
  auto* box = Make<TPaintBox>(10, 10, 100, 80);
  TColor fill = clRed;
  // The handler reads the colour by reference at each painting, so changing the variable is enough
  // for the next one. Coordinates count from the box's own corner, not from the form, where the
  // box stands at (10, 10).
  box->OnPaint = [&](TComponent&, TCanvas& canvas) {
    canvas.Brush.Color = fill;
    canvas.FillRect({0, 0, 100, 80});
    canvas.Pen.Color = clBlack;
    canvas.Rectangle({10, 10, 30, 30});
  };
  QImage image = WidgetOf(*box)->grab().toImage();
  EXPECT_EQ(image.pixelColor(50, 50), QColor(255, 0, 0));
  // The left edge of the rectangle is the column at 10. The pen draws from 10 to 29, so the column
  // at 30 keeps the fill.
  EXPECT_EQ(image.pixelColor(10, 20), QColor(0, 0, 0));
  EXPECT_EQ(image.pixelColor(30, 20), QColor(255, 0, 0));  // the right edge is outside
  fill = clBlue;
  box->Invalidate();
  image = WidgetOf(*box)->grab().toImage();
  EXPECT_EQ(image.pixelColor(50, 50), QColor(0, 0, 255));
  TPoint clicked;
  box->OnMouseDown = [&](TComponent&, TMouseButton button, TShiftState shift, int x, int y) {
    EXPECT_EQ(button, mbRight);
    EXPECT_EQ(shift, ssShift);
    clicked = {x, y};
  };
  int clicks = 0;
  box->OnClick = [&](TComponent&) { ++clicks; };
  // One right click with Shift held tests the translation of button, modifier and position
  // together.
  QTest::mouseClick(WidgetOf(*box), Qt::RightButton, Qt::ShiftModifier, QPoint(20, 30));
  EXPECT_EQ(clicked, (TPoint{20, 30}));
  EXPECT_EQ(clicks, 0);  // only the left button clicks
  // The handler expects the right button and Shift, so it has to go before a plain left click.
  box->OnMouseDown = nullptr;
  QTest::mouseClick(WidgetOf(*box), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

// A chart shows the cross hair over its diagram, hides the cursor while the user drags the
// diagram, and shows the cross again at the release.
TEST_F(QtContainersTest, AChartShowsACrossOverItsDiagramAndHidesItWhileDragged) {
  auto* chart = Make<TGraphControl>(0, 0, 380, 280);
  QWidget* widget = WidgetOf(*chart);
  ASSERT_NE(widget, nullptr);
  // Half of the 380 across and near the middle of the height, well inside the diagram and away
  // from the edges of the chart.
  const QPoint inside(190, 120);
  QTest::mouseMove(widget, inside);
  EXPECT_EQ(widget->cursor().shape(), Qt::CrossCursor);
  QTest::mousePress(widget, Qt::LeftButton, {}, inside);
  EXPECT_EQ(widget->cursor().shape(), Qt::BlankCursor);
  // The release comes 10 pixels to the right, still over the diagram, so the cross has to return
  // and not the ordinary cursor.
  QTest::mouseRelease(widget, Qt::LeftButton, {}, inside + QPoint(10, 0));
  EXPECT_EQ(widget->cursor().shape(), Qt::CrossCursor);
}

}  // namespace
}  // namespace tav
