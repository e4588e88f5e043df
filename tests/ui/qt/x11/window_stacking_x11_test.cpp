// The Qt back end's windows on an X server with a window manager, as the user sees them stacked: a
// question asked while the program's main window fills the screen shows above it, and stays
// above it when the user brings the main window to the front from the task bar; a dialog opened
// as the main window is being maximised is centred on the screen it fills; a window kept on top,
// opened while the login's window showed, belongs to the main window and stays below every dialog
// and question asked after it; a main window brought to the front from the Window menu comes above
// the other and takes the focus.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QDialog>
#include <xcb/xcb.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/qt/x11/virtual_desktop.h"
#include "tests/ui/qt/x11/window_manager.h"
#include "tests/ui/qt/x11/window_properties.h"
#include "ui/application.h"
#include "ui/controls/status_bar.h"
#include "ui/dialogs/dialog_provider.h"
#include "ui/form.h"
#include "ui/qt/qt_back_end.h"

namespace tav {
namespace {

using test::QtConnection;
using test::TWindowProperties;

// The windows the window manager manages, bottom to top.
std::vector<xcb_window_t> Stacking() {
  return TWindowProperties(QtConnection(), test::RootWindow(QtConnection()))
      .Windows("_NET_CLIENT_LIST_STACKING");
}

bool Managed(xcb_window_t window) { return std::ranges::count(Stacking(), window) == 1; }

bool Above(xcb_window_t upper, xcb_window_t lower) {
  const std::vector<xcb_window_t> stacking = Stacking();
  const auto up = std::ranges::find(stacking, upper);
  const auto low = std::ranges::find(stacking, lower);
  return up != stacking.end() && low != stacking.end() && up > low;
}

// Asks the window manager to bring the window to the front, as a task bar does, and waits until
// it has handled that.
void BringToFrontFromTaskBar(xcb_window_t window) {
  constexpr uint32_t kFromTaskBar = 2;
  test::SendToWindowManager(QtConnection(), "_NET_ACTIVE_WINDOW", window, kFromTaskBar);
  EXPECT_TRUE(test::WaitForWindowManager(QtConnection()));
}

class WindowStackingX11Test : public testing::Test {
 protected:
  static void SetUpTestSuite() { desktop_ = std::make_unique<test::TVirtualDesktop>(); }
  static void TearDownTestSuite() { desktop_.reset(); }

  void SetUp() override {
    if (const std::string missing = desktop_->Missing(); !missing.empty()) GTEST_SKIP() << missing;
    back_end_ = std::make_unique<TQtBackEnd>(application_);
    main_window_ = std::make_unique<TForm>(nullptr);
    main_window_->OwnTaskBarButton = true;
    main_window_->SetWindowState(wsMaximized);
  }
  void TearDown() override {
    main_window_.reset();
    back_end_.reset();
  }

  static std::unique_ptr<test::TVirtualDesktop> desktop_;
  TApplication application_;
  std::unique_ptr<TQtBackEnd> back_end_;
  std::unique_ptr<TForm> main_window_;
};

std::unique_ptr<test::TVirtualDesktop> WindowStackingX11Test::desktop_;

// Where the window manager stacks the question over the main window, which fills the screen.
void LookAtTheStacking(xcb_window_t main_window, xcb_window_t question) {
  xcb_flush(QtConnection());
  ASSERT_TRUE(test::WaitUntil([&] { return Managed(main_window) && Managed(question); }));
  EXPECT_TRUE(
      TWindowProperties(QtConnection(), main_window).HasState("_NET_WM_STATE_MAXIMIZED_VERT"));
  EXPECT_TRUE(Above(question, main_window));
  BringToFrontFromTaskBar(main_window);
  EXPECT_TRUE(Above(question, main_window));
}

TEST_F(WindowStackingX11Test, AQuestionAskedWhileTheMainWindowFillsTheScreenStaysAboveIt) {
  main_window_->Show();
  const xcb_window_t main_window = test::XWindow(*TQtBackEnd::Widget(*main_window_));
  bool looked = false;
  application_.Post([&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    LookAtTheStacking(main_window, test::XWindow(*box));
    looked = true;
    box->reject();
  });
  application_.Dialogs().MessageBox({"Warning", "Do you really want to stop the firmware?",
                                     mtWarning, mbYes | mbCancel, mbCancel});
  EXPECT_TRUE(looked);
}

// Waits until done(), the program handling its window events meanwhile: the window manager hands
// the focus over through them.
bool WaitHandlingEvents(const std::function<bool()>& done) {
  return test::WaitUntil([&] {
    QCoreApplication::processEvents();
    return done();
  });
}

xcb_window_t ActiveWindow() {
  const std::vector<xcb_window_t> active =
      TWindowProperties(QtConnection(), test::RootWindow(QtConnection()))
          .Windows("_NET_ACTIVE_WINDOW");
  return active.empty() ? xcb_window_t{XCB_WINDOW_NONE} : active.front();
}

// The Window menu's entry of a main window that another covers, or that the user minimised.
class BringToFrontX11Test : public WindowStackingX11Test,
                            public testing::WithParamInterface<TWindowState> {};

TEST_P(BringToFrontX11Test, AShownMainWindowComesAboveTheOtherAndTakesTheFocus) {
  main_window_->Show();
  TForm other{nullptr};
  other.OwnTaskBarButton = true;
  other.Show();
  const xcb_window_t first = test::XWindow(*TQtBackEnd::Widget(*main_window_));
  const xcb_window_t second = test::XWindow(*TQtBackEnd::Widget(other));
  xcb_flush(QtConnection());
  ASSERT_TRUE(
      WaitHandlingEvents([&] { return Above(second, first) && ActiveWindow() == second; }));
  main_window_->SetWindowState(GetParam());
  const TWindowProperties window(QtConnection(), first);
  xcb_flush(QtConnection());
  ASSERT_TRUE(WaitHandlingEvents(
      [&] { return window.HasState("_NET_WM_STATE_HIDDEN") == (GetParam() == wsMinimized); }));
  ASSERT_TRUE(other.Active());
  main_window_->BringToFront();
  xcb_flush(QtConnection());
  EXPECT_TRUE(WaitHandlingEvents([&] {
    return Above(first, second) && ActiveWindow() == first &&
           !window.HasState("_NET_WM_STATE_HIDDEN");
  }));
  EXPECT_TRUE(main_window_->Active());
}

INSTANTIATE_TEST_SUITE_P(CoveredOrMinimised, BringToFrontX11Test,
                         testing::Values(wsMaximized, wsMinimized));

// The object inspector as a login opens it: kept on top, owned by the program's hidden main form
// and shown while the login's window shows modally.
class WindowOnTopX11Test : public WindowStackingX11Test {
 protected:
  void SetUp() override {
    WindowStackingX11Test::SetUp();
    if (IsSkipped()) return;
    main_window_->Show();
    inspector_.StayOnTop = true;
    TForm login_info{nullptr};
    login_info.SetBorderStyle(bsDialog);
    application_.Post([&] {
      inspector_.Show();
      login_info.SetModalResult(mrOk);
    });
    login_info.ShowModal();
    inspector_window_ = test::XWindow(*TQtBackEnd::Widget(inspector_));
    xcb_flush(QtConnection());
    ASSERT_TRUE(test::WaitUntil([&] { return Managed(inspector_window_); }));
  }
  void TearDown() override {
    inspector_.Hide();
    WindowStackingX11Test::TearDown();
  }

  // Whether the window manager stacks the window above the inspector once it shows.
  bool AboveTheInspector(const QWidget& window) {
    const xcb_window_t shown = test::XWindow(window);
    xcb_flush(QtConnection());
    return WaitHandlingEvents([&] { return Managed(shown) && Above(shown, inspector_window_); });
  }

  TForm hidden_main_{nullptr};
  TForm inspector_{&hidden_main_};
  xcb_window_t inspector_window_ = XCB_WINDOW_NONE;
};

// Who the user works in when asked: the inspector, shown last, or the main window clicked.
class WindowOnTopAskedFromX11Test : public WindowOnTopX11Test,
                                    public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    WindowOnTopX11Test::SetUp();
    if (IsSkipped() || HasFatalFailure() || !GetParam()) return;
    BringToFrontFromTaskBar(test::XWindow(*TQtBackEnd::Widget(*main_window_)));
    main_window_->UserActivate();
  }
};

TEST_F(WindowOnTopX11Test, TheWindowOnTopBelongsToTheMainWindowAndIsNotAboveAllWindows) {
  const TWindowProperties inspector(QtConnection(), inspector_window_);
  EXPECT_EQ(inspector.TransientFor(), test::XWindow(*TQtBackEnd::Widget(*main_window_)));
  EXPECT_FALSE(inspector.HasState("_NET_WM_STATE_ABOVE"));
  EXPECT_TRUE(Above(inspector_window_, test::XWindow(*TQtBackEnd::Widget(*main_window_))));
}

TEST_P(WindowOnTopAskedFromX11Test, AModalDialogShowsAboveTheWindowOnTop) {
  TForm about{nullptr};
  about.SetBorderStyle(bsDialog);
  bool above = false;
  application_.Post([&] {
    above = AboveTheInspector(*TQtBackEnd::Widget(about));
    about.SetModalResult(mrOk);
  });
  about.ShowModal();
  EXPECT_TRUE(above);
}

TEST_P(WindowOnTopAskedFromX11Test, AQuestionShowsAboveTheWindowOnTop) {
  bool above = false;
  application_.Post([&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    above = AboveTheInspector(*box);
    box->reject();
  });
  application_.Dialogs().MessageBox(
      {"Confirmation", "Close the program?", mtConfirmation, mbYes | mbNo, mbNo});
  EXPECT_TRUE(above);
}

INSTANTIATE_TEST_SUITE_P(InspectorOrMainWindow, WindowOnTopAskedFromX11Test, testing::Bool());

// The Object Inspector's kind: the first time in the bottom right corner of the main window, which
// fills the screen, above its status bar, and where the user moved it when it shows again; the
// form knows that place, which the program keeps across its runs.
TEST_F(WindowStackingX11Test, AWindowInTheCornerOpensThereAndShowsAgainWhereTheUserMovedIt) {
  auto* status_bar = new TStatusBar(main_window_.get());
  status_bar->AddPanel(100);
  status_bar->SetParent(main_window_.get());
  main_window_->Show();
  TForm hidden_main{nullptr};
  TForm inspector{&hidden_main};
  inspector.StayOnTop = true;
  inspector.SetPosition(poOwnerCorner);
  inspector.SetClientSize(394, 252);
  inspector.Show();
  QWidget& window = *TQtBackEnd::Widget(inspector);
  const xcb_window_t shown = test::XWindow(window);
  xcb_flush(QtConnection());
  ASSERT_TRUE(test::WaitUntil([&] { return Managed(shown); }));
  const QRect work_area = window.screen()->availableGeometry();
  ASSERT_TRUE(WaitHandlingEvents([&] { return window.frameGeometry().top() > work_area.top(); }));
  QWidget& bar = *TQtBackEnd::Widget(*status_bar);
  EXPECT_NEAR(window.frameGeometry().right(), work_area.right(), 8);  // the frame guessed first
  EXPECT_NEAR(window.frameGeometry().bottom() + 1, bar.mapToGlobal(QPoint(0, 0)).y(), 8);
  window.move(300, 200);  // as the user drags it
  ASSERT_TRUE(WaitHandlingEvents([&] { return window.pos() == QPoint(300, 200); }));
  ASSERT_TRUE(WaitHandlingEvents([&] { return inspector.Left() == 300 && inspector.Top() == 200; }));
  EXPECT_TRUE(inspector.Placed());
  inspector.Hide();
  ASSERT_TRUE(test::WaitUntil([&] { return !Managed(shown); }));
  inspector.Show();
  // Asked before the desktop framed it again, the window would tell no frame from then on.
  ASSERT_TRUE(test::WaitUntil([&] { return Managed(shown); }));
  EXPECT_TRUE(WaitHandlingEvents([&] { return window.pos() == QPoint(300, 200); }))
      << window.pos().x() << ", " << window.pos().y();
  inspector.Hide();

  // The next run's inspector, put where this one was left: its frame stands exactly there, so
  // that the place does not creep from run to run.
  TForm again{&hidden_main};
  again.StayOnTop = true;
  again.SetBounds(inspector.Left(), inspector.Top(), inspector.Width(), inspector.Height());
  again.SetPosition(poDesigned);
  again.Show();
  QWidget& again_window = *TQtBackEnd::Widget(again);
  xcb_flush(QtConnection());
  ASSERT_TRUE(test::WaitUntil([&] { return Managed(test::XWindow(again_window)); }));
  EXPECT_TRUE(WaitHandlingEvents([&] { return again_window.pos() == QPoint(300, 200); }))
      << again_window.pos().x() << ", " << again_window.pos().y();
  again.Hide();
}

TEST_F(WindowStackingX11Test, ADialogOpenedAsTheMainWindowIsMaximisedIsCentredOnTheScreen) {
  main_window_->Show();  // before the window manager has maximised it
  TForm dialog(main_window_.get());
  dialog.SetBorderStyle(bsDialog);
  dialog.SetClientSize(300, 160);
  QPoint centre;
  application_.Post([&] {
    centre = TQtBackEnd::Widget(dialog)->geometry().center();
    dialog.SetModalResult(mrCancel);
  });
  dialog.ShowModal();
  const QPoint screen_centre = QApplication::primaryScreen()->availableGeometry().center();
  // Within the frame's title bar of where the window manager puts it.
  EXPECT_LE((centre - screen_centre).manhattanLength(), 40);
}

}  // namespace
}  // namespace tav
