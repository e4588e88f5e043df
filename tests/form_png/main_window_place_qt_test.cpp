// The device tree window on the Qt back end, offscreen, logged in to the drive simulator: it
// keeps its size and place while the user selects the views beside the tree, at the desktop's
// font size and at a larger one, and a dialog opened from it shows in its middle, inside the
// screen.
#include <gtest/gtest.h>

#include <QtGui/QScreen>
#include <QtWidgets/QWidget>
#include <string>

#include "app/forms/tree_app_form.h"
#include "device/devices/device.h"
#include "tests/form_png/form_png.h"
#include "tests/form_png/tree_window_login.h"
#include "tests/sim/drives/simulated_drive.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/qt/qt_back_end.h"

namespace tav {
namespace {

void HandlePendingMessages() {
  for (int pass = 0; pass < 3; ++pass) {
    RequireApplication().Post([] {});
    RequireApplication().HandleMessage();
  }
}

class MainWindowPlaceQtTest : public testing::TestWithParam<int> {};

TEST_P(MainWindowPlaceQtTest, TheWindowKeepsItsPlaceAcrossViewsAndADialogShowsInItsMiddle) {
  const form_png::TOffscreenScreen screen(GetParam());
  const form_png::TTreeWindowShot shot{"service", sim::SimulatedDrive::kServicePassword,
                                       form_png::TTreeWindowShot::shOscilloscope};
  QRect dialog;
  QRect window_frame;
  QRect work_area;
  const bool ran = form_png::RunTreeWindowAfterLogin(
      shot, [&](TTreeAppForm& window, TScriptedDialogs& dialogs, test::ManualTimerClock&) {
        QWidget& shown = *TQtBackEnd::Widget(window);
        HandlePendingMessages();
        const QRect place = shown.frameGeometry();
        work_area = shown.screen()->availableGeometry();
        EXPECT_TRUE(work_area.contains(place));
        const std::string device = "Project:\\\\" + window.CurrentDevice()->GetDisplayName();
        for (const char* view : {"\\Parameters\\Motion", "\\Variables", "\\Oscilloscopes\\Default",
                                 "\\Variables\\Motion", "\\Parameters\\Motion"}) {
          window.SelectPath(device + view);
          HandlePendingMessages();
          EXPECT_EQ(window.GetSelectedPath(), device + view);
          EXPECT_EQ(shown.frameGeometry(), place) << view;
        }
        window_frame = shown.frameGeometry();
        dialogs.ExpectModal("AboutBoxForm", [&dialog](TForm& about) {
          HandlePendingMessages();
          dialog = TQtBackEnd::Widget(about)->frameGeometry();
          about.SetModalResult(mrOk);
        });
        RequireApplication().Activate(window);  // the user opens its menu
        window.AboutItem->Click();
        return true;
      });
  ASSERT_TRUE(ran);
  ASSERT_FALSE(dialog.isNull());
  EXPECT_TRUE(work_area.contains(dialog));
  EXPECT_NEAR(dialog.center().x(), window_frame.center().x(), 1);
  EXPECT_NEAR(dialog.center().y(), window_frame.center().y(), 1);
}

INSTANTIATE_TEST_SUITE_P(FontScales, MainWindowPlaceQtTest,
                         testing::ValuesIn(form_png::kFontScales));

}  // namespace
}  // namespace tav
