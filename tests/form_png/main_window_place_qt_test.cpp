// The device tree window on the Qt back end, offscreen, logged in to the drive simulator, on the
// smallest screen that every window fits and on a larger one, at the desktop's font size and at
// a larger one: it keeps its size and place while the user selects the views beside the tree, a
// dialog opened from it shows in its middle, and every window it opens lies inside the screen, wide
// enough for its title.
#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>
#include <map>
#include <string>

#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/tree_app_form.h"
#include "curves/forms/curve_list_view_form.h"
#include "curves/forms/curve_view_form.h"
#include "curves/service/curve_service.h"
#include "data/config/configuration_transfer.h"
#include "data/modules/module_service.h"
#include "device/devices/device.h"
#include "device/forms/log_window.h"
#include "tests/form_png/form_png.h"
#include "tests/form_png/program_wait.h"
#include "tests/form_png/tree_window_login.h"
#include "tests/sim/drives/simulated_drive.h"
#include "tests/support/temp_folder.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/menu_list.h"
#include "ui/qt/qt_back_end.h"

namespace tav {
namespace {

void HandlePendingMessages() {
  for (int pass = 0; pass < 3; ++pass) {
    RequireApplication().Post([] {});
    RequireApplication().HandleMessage();
  }
}

template <typename Form>
Form* VisibleForm() {
  for (TForm* form : RequireApplication().Forms()) {
    if (auto* found = dynamic_cast<Form*>(form); found && found->Visible()) return found;
  }
  return nullptr;
}

struct TScreenCase {
  int width;
  int height;
  int font_scale;
};

class MainWindowPlaceQtTest : public testing::TestWithParam<TScreenCase> {
 protected:
  MainWindowPlaceQtTest() : screen_(GetParam().font_scale, GetParam().width, GetParam().height) {}

  const form_png::TOffscreenScreen screen_;
  const form_png::TTreeWindowShot shot_{"service", sim::SimulatedDrive::kServicePassword};
};

TEST_P(MainWindowPlaceQtTest, TheWindowKeepsItsPlaceAcrossViewsAndADialogShowsInItsMiddle) {
  QRect dialog;
  QRect window_frame;
  QRect work_area;
  const bool ran = form_png::RunTreeWindowAfterLogin(
      shot_, [&](TTreeAppForm& window, TScriptedDialogs& dialogs, test::ManualTimerClock&) {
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

// Where a window shows, and the width its title takes in bold beside the title bar's icon and close
// box, which are a line high each.
struct TShownWindow {
  QRect frame;
  int title_width;
};

// The windows that the user opens from the window's menus, each by its caption.
class TOpenedWindows {
 public:
  void Note(const TForm& form) {
    const QWidget& shown = *TQtBackEnd::Widget(form);
    QFont title_font = shown.font();
    title_font.setBold(true);
    const QFontMetrics title(title_font);
    windows_[form.Caption()] = {shown.frameGeometry(),
                                title.horizontalAdvance(shown.windowTitle()) + 2 * title.height()};
  }
  // A choice of the configuration's items over the log window of its transfer.
  void NoteChoice(TForm& choice) {
    HandlePendingMessages();
    Note(choice);
    if (const TLogWindow* log = VisibleForm<TLogWindow>()) Note(*log);
  }
  const std::map<std::string, TShownWindow>& Windows() const { return windows_; }

 private:
  std::map<std::string, TShownWindow> windows_;
};

// File > Export and then File > Import of the file written, whose choice is cancelled.
void TransferConfiguration(TTreeAppForm& window, TScriptedDialogs& dialogs,
                           TOpenedWindows& opened) {
  const TConfigurationTransfer& transfer =
      dynamic_cast<TModuleService&>(window.CurrentDevice()->GetService("ModuleService"))
          .Configuration();
  const test::TTempFolder folder;
  const std::string file = folder.Path("placed.tvk");
  dialogs.ExpectFileDialog(file);
  dialogs.ExpectModal("ModCheckForm", [&opened](TForm& choice) {
    opened.NoteChoice(choice);
    choice.SetModalResult(mrOk);
  });
  RequireApplication().Activate(window);
  window.AcSave2->Execute();
  ASSERT_TRUE(form_png::Await([&transfer] { return !transfer.Busy(); }, "the export's end"));
  dialogs.ExpectFileDialog(file);
  dialogs.ExpectModal("ModCheckForm", [&opened](TForm& choice) {
    opened.NoteChoice(choice);
    choice.SetModalResult(mrCancel);
  });
  window.AcOpen2->Execute();
  ASSERT_TRUE(form_png::Await([&transfer] { return !transfer.Busy(); }, "the import's end"));
}

void OpenTools(TTreeAppForm& window, TOpenedWindows& opened) {
  TMenuList& tools = *MainForm->ToolsMenuList;
  for (const std::string caption :
       {"&TavRS Test Tool", "&CANVesk Manager", "&RSVesk Debug Window"}) {
    for (int i = 0; i < tools.Count(); ++i) {
      if (tools.Items(i)->Text() != caption) continue;
      RequireApplication().Activate(window);
      tools.Items(i)->Click();
      HandlePendingMessages();
      TForm& tool = *RequireApplication().ActiveForm();
      opened.Note(tool);
      tool.Hide();
    }
  }
}

void ShowCurve(TTreeAppForm& window, TOpenedWindows& opened) {
  auto& curves = dynamic_cast<TCurveService&>(window.CurrentDevice()->GetService("CurveService"));
  ASSERT_TRUE(form_png::Await(
      [&curves] { return curves.GetServiceStatus() >= ssStarted && curves.IsIdle(); },
      "the upload of the curves"));
  window.SelectPath("Project:\\\\" + window.CurrentDevice()->GetDisplayName() + "\\Curves");
  HandlePendingMessages();
  TCurveListViewForm* list = nullptr;
  for (TForm* form : RequireApplication().Forms()) {
    if (auto* found = dynamic_cast<TCurveListViewForm*>(form)) list = found;
  }
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->DownloadCurveView->Count(), 0);
  RequireApplication().Activate(window);
  list->DownloadCurveView->UserSelect({0}, 0);
  list->DownloadCurveView->UserDblClick();  // the user opens the curve's window
  HandlePendingMessages();
  opened.Note(*CurveViewForm);
}

TEST_P(MainWindowPlaceQtTest, EveryWindowItOpensLiesInsideTheScreensWorkArea) {
  TOpenedWindows opened;
  QRect work_area;
  const bool ran = form_png::RunTreeWindowAfterLogin(
      shot_, [&](TTreeAppForm& window, TScriptedDialogs& dialogs, test::ManualTimerClock&) {
        work_area = TQtBackEnd::Widget(window)->screen()->availableGeometry();
        TransferConfiguration(window, dialogs, opened);
        OpenTools(window, opened);
        ShowCurve(window, opened);
        return dialogs.Verify().empty();
      });
  ASSERT_TRUE(ran);
  EXPECT_EQ(work_area, QRect(0, 0, GetParam().width, GetParam().height));
  std::vector<std::string> captions;
  for (const auto& [caption, shown] : opened.Windows()) {
    captions.push_back(caption);
    // With the title bar and frame that a desktop gives it.
    EXPECT_TRUE(work_area.contains(shown.frame.marginsAdded(
        QMargins(form_png::kFrameWidth, form_png::kTitleHeight, form_png::kFrameWidth,
                 form_png::kFrameWidth))))
        << caption;
    EXPECT_GT(shown.frame.width(), shown.title_width) << caption;
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"CANVesk Manager", "Curve", "Debug Window", "Load",
                                                "Save", "Select the data to be exported.",
                                                "Select the data to be imported.",
                                                "TavRS Test Tool"}));
}

INSTANTIATE_TEST_SUITE_P(Screens, MainWindowPlaceQtTest,
                         testing::Values(TScreenCase{1366, 768, 100}, TScreenCase{1366, 768, 150},
                                         TScreenCase{1600, 1000, 100},
                                         TScreenCase{1600, 1000, 150}),
                         [](const testing::TestParamInfo<TScreenCase>& screen) {
                           return std::to_string(screen.param.width) + "x" +
                                  std::to_string(screen.param.height) + "At" +
                                  std::to_string(screen.param.font_scale);
                         });

}  // namespace
}  // namespace tav
