// The view area beside the device tree on the Qt back end, offscreen, logged in to the drive
// simulator on a 1600 x 1000 screen at 150 %: each view scrolls in that one area, none in a
// second area of its own, and opens at its top left whatever the view before was scrolled to; the
// control panel shows its motion buttons and its monitoring together.
#include <gtest/gtest.h>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <string>

#include "app/forms/tree_app_form.h"
#include "device/devices/device.h"
#include "device/views/application_view.h"
#include "drive/forms/control_panel_form.h"
#include "tests/form_png/form_png.h"
#include "tests/form_png/tree_window_login.h"
#include "tests/sim/drives/simulated_drive.h"
#include "ui/application.h"
#include "ui/qt/qt_back_end.h"

namespace tav {
namespace {

void HandlePendingMessages() {
  for (int pass = 0; pass < 3; ++pass) {
    RequireApplication().Post([] {});
    RequireApplication().HandleMessage();
  }
}

class ViewAreaQtTest : public testing::Test {
 protected:
  // The window of a SERVICE login, its view area and the path of the drive's entries.
  bool RunLoggedIn(const std::function<void(TTreeAppForm&, QScrollArea&, const std::string&)>& act) {
    return form_png::RunTreeWindowAfterLogin(
        shot_, [&](TTreeAppForm& window, TScriptedDialogs&, test::ManualTimerClock&) {
          HandlePendingMessages();
          auto* area = qobject_cast<QScrollArea*>(TQtBackEnd::Widget(*window.Panel));
          if (!area) return false;
          act(window, *area,
              "Project:\\\\" + window.CurrentDevice()->GetDisplayName() + "\\");
          return true;
        });
  }

  const form_png::TOffscreenScreen screen_{150, 1600, 1000};
  const form_png::TTreeWindowShot shot_{"service", sim::SimulatedDrive::kServicePassword};
};

// In a window the user made lower, so that more than one view needs to scroll.
TEST_F(ViewAreaQtTest, EachViewScrollsInTheOneAreaAndOpensAtItsTopLeft) {
  const bool ran = RunLoggedIn([](TTreeAppForm& window, QScrollArea& area,
                                  const std::string& device) {
    window.UserWindowState(wsNormal);
    window.SetBounds(0, 0, 1500, 480);
    HandlePendingMessages();
    QScrollBar& across = *area.horizontalScrollBar();
    QScrollBar& down = *area.verticalScrollBar();
    int scrolled = 0;  // views that the user scrolled before choosing the next
    for (const char* view : {"Control Panel", "Command Table", "Control Panel", "Errors",
                             "Curves", "Messages", "Parameters\\Motion", "Variables\\Motion",
                             "Oscilloscopes\\Default", "Command Table"}) {
      window.SelectPath(device + view);
      HandlePendingMessages();
      ASSERT_EQ(window.GetSelectedPath(), device + view);
      EXPECT_TRUE(area.widget()->findChildren<QScrollArea*>().isEmpty()) << view;
      EXPECT_EQ(across.value(), 0) << view;
      EXPECT_EQ(down.value(), 0) << view;
      // The user scrolls as far as the view goes before choosing the next.
      across.setValue(across.maximum());
      down.setValue(down.maximum());
      if (across.value() > 0 || down.value() > 0) ++scrolled;
    }
    EXPECT_GE(scrolled, 3);
  });
  EXPECT_TRUE(ran);
}

TEST_F(ViewAreaQtTest, TheControlPanelShowsItsMotionButtonsAndMonitoringTogether) {
  const bool ran = RunLoggedIn([](TTreeAppForm& window, QScrollArea& area,
                                  const std::string& device) {
    window.SelectPath(device + "Control Panel");
    HandlePendingMessages();
    auto* form = dynamic_cast<TControlPanelForm*>(window.CurrentView()->Panel()->Owner());
    ASSERT_NE(form, nullptr);
    QWidget& content = *area.widget();
    const auto place = [&content](const TControl& control) {
      const QWidget& widget = *TQtBackEnd::Widget(control);
      EXPECT_TRUE(widget.isVisibleTo(&content));
      return QRect(widget.mapTo(&content, QPoint(0, 0)), widget.size());
    };
    QRect together = place(*form->PanelRight);
    for (const TButton* button : {form->ReadCmdBtn, form->SendCmdBtn, form->IncPosN10Btn,
                                  form->IncPosN1Btn, form->IncPosP1Btn, form->IncPosP10Btn}) {
      together |= place(*button);
    }
    // The area as a desktop leaves it: the window's title bar takes its height from the screen.
    const QSize room = area.viewport()->size() - QSize(0, form_png::kTitleHeight);
    EXPECT_LE(together.width(), room.width());
    EXPECT_LE(together.height(), room.height());
  });
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace tav
