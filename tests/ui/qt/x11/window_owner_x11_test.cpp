// The windows of the Qt back end on an X server, as a window manager reads them: a window opened
// over another (tool window, modal dialog, message box) is transient for that one and stays out
// of the task bar; the program's main window and a question asked before the program has a
// window stand on their own, with a task-bar button.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <xcb/xcb.h>

#include <functional>
#include <memory>

#include "tests/ui/qt/x11/virtual_display.h"
#include "tests/ui/qt/x11/window_properties.h"
#include "ui/application.h"
#include "ui/dialogs/dialog_provider.h"
#include "ui/form.h"
#include "ui/qt/qt_back_end.h"

namespace tav {
namespace {

using test::TWindowProperties;

xcb_window_t XWindow(const TForm& form) { return test::XWindow(*TQtBackEnd::Widget(form)); }

class WindowOwnerX11Test : public testing::Test {
 protected:
  static void SetUpTestSuite() { display_ = std::make_unique<test::TVirtualDisplay>(); }
  static void TearDownTestSuite() { display_.reset(); }

  void SetUp() override {
    if (!display_->Running()) GTEST_SKIP() << "no X server (Xvfb) to show windows on";
    display_->Use();
    back_end_ = std::make_unique<TQtBackEnd>(application_);
    main_window_ = std::make_unique<TForm>(nullptr);
    main_window_->OwnTaskBarButton = true;
  }
  void TearDown() override {
    main_window_.reset();
    back_end_.reset();
  }

  // The box's window as it shows, the box then answered.
  void WhileAMessageBoxShows(const std::function<void(const QWidget& box)>& look) {
    application_.Post([&look] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      look(*box);
      box->reject();
    });
    application_.Dialogs().MessageBox({"Question", "Stop the firmware?", mtConfirmation,
                                       mbYes | mbNo, mbNo});
  }

  static std::unique_ptr<test::TVirtualDisplay> display_;
  TApplication application_;
  std::unique_ptr<TQtBackEnd> back_end_;
  std::unique_ptr<TForm> main_window_;
};

std::unique_ptr<test::TVirtualDisplay> WindowOwnerX11Test::display_;

TEST_F(WindowOwnerX11Test, TheMainWindowStandsOnItsOwnWithATaskBarButton) {
  main_window_->Show();
  const TWindowProperties shown(*TQtBackEnd::Widget(*main_window_));
  EXPECT_EQ(shown.TransientFor(), XCB_WINDOW_NONE);
  EXPECT_FALSE(shown.HasState("_NET_WM_STATE_SKIP_TASKBAR"));
}

TEST_F(WindowOwnerX11Test, AToolWindowBelongsToTheWindowItWasOpenedFromOutOfTheTaskBar) {
  main_window_->Show();
  TForm tool{nullptr};
  tool.Show();
  const TWindowProperties shown(*TQtBackEnd::Widget(tool));
  EXPECT_EQ(shown.TransientFor(), XWindow(*main_window_));
  EXPECT_TRUE(shown.HasState("_NET_WM_STATE_SKIP_TASKBAR"));
  EXPECT_FALSE(shown.HasState("_NET_WM_STATE_MODAL"));
}

TEST_F(WindowOwnerX11Test, AModalDialogBelongsToTheToolWindowItWasOpenedFromModalOutOfTheTaskBar) {
  main_window_->Show();
  TForm tool{nullptr};
  tool.Show();
  TForm dialog{nullptr};
  dialog.SetBorderStyle(bsDialog);
  application_.Post([&] {
    const TWindowProperties shown(*TQtBackEnd::Widget(dialog));
    EXPECT_EQ(shown.TransientFor(), XWindow(tool));
    EXPECT_TRUE(shown.HasState("_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_TRUE(shown.HasState("_NET_WM_STATE_MODAL"));
    dialog.SetModalResult(mrOk);
  });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
}

TEST_F(WindowOwnerX11Test, AMessageBoxBelongsToTheWindowTheUserWorksIn) {
  main_window_->SetWindowState(wsMaximized);
  main_window_->Show();
  WhileAMessageBoxShows([this](const QWidget& box) {
    const TWindowProperties shown(box);
    EXPECT_EQ(shown.TransientFor(), XWindow(*main_window_));
    EXPECT_TRUE(shown.HasState("_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_TRUE(shown.HasState("_NET_WM_STATE_MODAL"));
  });
}

TEST_F(WindowOwnerX11Test, AQuestionAskedBeforeTheProgramHasAWindowStandsOnItsOwn) {
  WhileAMessageBoxShows([](const QWidget& box) {
    const TWindowProperties shown(box);
    EXPECT_EQ(shown.TransientFor(), XCB_WINDOW_NONE);  // not a hidden window of the toolkit
    EXPECT_FALSE(shown.HasState("_NET_WM_STATE_SKIP_TASKBAR"));
  });
  TForm question{nullptr};
  question.SetBorderStyle(bsDialog);
  application_.Post([&] {
    const TWindowProperties shown(*TQtBackEnd::Widget(question));
    EXPECT_EQ(shown.TransientFor(), XCB_WINDOW_NONE);
    EXPECT_FALSE(shown.HasState("_NET_WM_STATE_SKIP_TASKBAR"));
    question.SetModalResult(mrOk);
  });
  EXPECT_EQ(question.ShowModal(), mrOk);
}

TEST_F(WindowOwnerX11Test, AWindowShownAgainBelongsToTheWindowItIsOpenedFromThen) {
  main_window_->Show();
  TForm tool{nullptr};
  tool.Show();
  tool.Hide();
  main_window_->Hide();
  tool.Show();  // no window left to belong to
  const TWindowProperties shown(*TQtBackEnd::Widget(tool));
  EXPECT_EQ(shown.TransientFor(), XCB_WINDOW_NONE);
  EXPECT_FALSE(shown.HasState("_NET_WM_STATE_SKIP_TASKBAR"));
}

}  // namespace
}  // namespace tav
