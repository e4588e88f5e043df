// The edition's windows on an X server under a window manager, against the position table drive:
// the table window's closing question asked by the edition window's File > Exit shows over the
// table window, and the X server shows both drawn (the picture of each, as the server holds it,
// is what the program painted).
#include <gtest/gtest.h>

#include <QtGui/QWindow>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/program_forms.h"
#include "edition/edition_shell.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "edition/forms/table/cmd_line_view.h"
#include "edition/forms/table/zeb_app_form.h"
#include "tests/app/forms/edition_drive_fixture.h"
#include "tests/ui/qt/x11/virtual_desktop.h"
#include "tests/ui/qt/x11/window_manager.h"
#include "tests/ui/qt/x11/window_picture.h"
#include "tests/ui/qt/x11/window_properties.h"
#include "ui/application.h"
#include "ui/qt/qt_back_end.h"
#include "ui/qt/qt_dialogs.h"

namespace tav {
namespace {

constexpr char kModeQuestion[] = "Switch back to IO control before closing?";

class EditionQuestionsX11Test : public testing::Test, public test::EditionDriveFixture {
 protected:
  EditionQuestionsX11Test()
      : EditionDriveFixture([](TApplication& application) {
          return std::make_shared<TQtBackEnd>(application);
        },
                            test::TEditionDrive::kTable) {}

  static void SetUpTestSuite() { desktop_ = std::make_unique<test::TVirtualDesktop>(); }
  static void TearDownTestSuite() { desktop_.reset(); }
  void SetUp() override {
    if (const std::string missing = desktop_->Missing(); !missing.empty()) GTEST_SKIP() << missing;
  }

  // Whether the desktop stacks the window above the other.
  static bool StackedAbove(const QWidget& upper, const QWidget& lower) {
    xcb_connection_t* connection = test::QtConnection();
    const std::vector<xcb_window_t> stacking =
        test::TWindowProperties(connection, test::RootWindow(connection))
            .Windows("_NET_CLIENT_LIST_STACKING");
    const auto upper_at = std::ranges::find(stacking, test::XWindow(upper));
    const auto lower_at = std::ranges::find(stacking, test::XWindow(lower));
    return upper_at != stacking.end() && lower_at != stacking.end() && upper_at > lower_at;
  }

  static std::unique_ptr<test::TVirtualDesktop> desktop_;
};

std::unique_ptr<test::TVirtualDesktop> EditionQuestionsX11Test::desktop_;

TEST_F(EditionQuestionsX11Test, TheTableWindowsQuestionAtTheEditionsExitIsDrawnOverTheTableWindow) {
  LoginToDrive([&](TZebConfiguratorAppForm& window) {
    EditionShell->ShowZebAppForm();
    TZebAppForm& table = *ProgramForms.ZebAppForm;
    ASSERT_TRUE(RunUntil(window, [&] {
      return table.Service() && !table.Rows().empty() &&
             table.Rows()[0]->FCmdCaption->Text() == "Go Out";
    }));
    const QWidget& edition_window = *TQtBackEnd::Widget(window);
    QWidget& table_window = *TQtBackEnd::Widget(table);
    // The user goes back to the edition's window, which the desktop raises over the table window
    // (asked as a pager asks: the window manager takes a program's own request as focus
    // stealing; asked again now and then, as one sent while it takes the window on goes unheard).
    window.BringToFront();
    int passes = 0;
    ASSERT_TRUE(RunUntil(window, [&] {
      if (StackedAbove(edition_window, table_window)) return true;
      if (passes++ % 50 == 0) {
        test::SendToWindowManager(test::QtConnection(), "_NET_ACTIVE_WINDOW",
                                  test::XWindow(edition_window), 2);
      }
      return false;
    }));
    TQtDialogs shown_dialogs;
    RequireApplication().SetDialogs(&shown_dialogs);
    double box_drawn = 0;
    double table_drawn = 0;
    std::string question;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::function<void()> look = [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      const bool exposed = box && box->windowHandle() && box->windowHandle()->isExposed();
      if (exposed) {
        const QRect over_table(table_window.mapFromGlobal(box->geometry().topLeft()),
                               box->frameGeometry().size());
        box_drawn = test::ShownAsPainted(*box);
        table_drawn = test::ShownAsPainted(table_window, over_table);
        question = box->text().toStdString();
      }
      // The table window drawn where the box leaves it: in front of the edition's window.
      const bool drawn = box_drawn > 0.95 && table_drawn > 0.95;
      if ((!drawn || !exposed) && std::chrono::steady_clock::now() < give_up) {
        RequireApplication().Post(look);  // the server has not shown them yet
        return;
      }
      // No: the drive stays in PC control, and the program ends.
      for (QAbstractButton* button : box ? box->buttons() : QList<QAbstractButton*>{}) {
        if (box->buttonRole(button) == QMessageBox::NoRole) button->click();
      }
    };
    RequireApplication().Post(look);
    before_close_ = nullptr;
    window.ExitAct->Execute();
    RequireApplication().SetDialogs(&run_.dialogs);
    EXPECT_NE(question.find(kModeQuestion), std::string::npos) << question;
    EXPECT_GT(box_drawn, 0.95);
    EXPECT_GT(table_drawn, 0.95);
  });
}

}  // namespace
}  // namespace tav
