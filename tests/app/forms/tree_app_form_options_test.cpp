// The hidden options of the device tree window on a drive, the unit system and the relevant
// parameter filter, each checked as chosen, the hints of its tool buttons, its window state and
// its short cuts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "data/display/display_modes.h"
#include "data/units/unit_manager.h"
#include "tests/app/forms/tree_app_form_fixture.h"
#include "ui/controls/tool_bar.h"

namespace tav {
namespace {

class TreeAppFormOptionsTest : public testing::Test, public test::TreeAppFormFixture {};

TEST_F(TreeAppFormOptionsTest, TheUnitSystemIsCheckedAsTheSettingsChoseItAndAsTheUserChooses) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    Settle(window);
    EXPECT_FALSE(window.UnitSystemMenu->Visible());
    EXPECT_TRUE(window.SetMetricAct->Checked());  // the settings' "Metric"
    EXPECT_FALSE(window.SetSIAct->Checked());
    window.SetEnglishAct->Execute();
    EXPECT_EQ(UnitManager->UnitSystem(), usEnglish);
    EXPECT_TRUE(window.SetEnglishAct->Checked());
    EXPECT_FALSE(window.SetMetricAct->Checked());
    window.SetSIAct->Execute();
    EXPECT_EQ(UnitManager->UnitSystem(), usSI);
    EXPECT_TRUE(window.SetSIAct->Checked());
  });
}

TEST_F(TreeAppFormOptionsTest, TheRelevantParameterFilterIsCheckedAsChosen) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    Settle(window);
    EXPECT_FALSE(window.RelParFilterModeMenu->Visible());
    window.RelParFilterDisabled->Execute();
    EXPECT_EQ(DisplayModes.RelParFilterMode, "Disabled");
    EXPECT_TRUE(window.RelParFilterDisabled->Checked());
    EXPECT_FALSE(window.RelParFilterEnabled->Checked());
    window.RelParFilterEnabled->Execute();
    EXPECT_EQ(DisplayModes.RelParFilterMode, "Enabled");
    EXPECT_TRUE(window.RelParFilterEnabled->Checked());
    EXPECT_FALSE(window.RelParFilterDisabled->Checked());
  });
}

// The hints of the buttons that have one, in tool bar order.
std::vector<std::string> Hints(const TToolBar& bar) {
  std::vector<std::string> hints;
  for (int i = 0; i < bar.ControlCount(); ++i) {
    const auto* button = dynamic_cast<const TToolButton*>(bar.Controls(i));
    if (button && !button->Hint().empty()) hints.push_back(button->Hint());
  }
  return hints;
}

TEST_F(TreeAppFormOptionsTest, ToolButtonsHintAtTheirCommandsAndHideTreeAtWhatItWillDo) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    Settle(window);
    // The fixture's drive does not report itself online, and its control panel and command
    // table do not start.
    EXPECT_EQ(Hints(*window.ToolBar1),
              (std::vector<std::string>{"Hide Tree", "Up", "Export Configuration", "Print",
                                        "Reboot: the drive does not report itself online",
                                        "Stop: the drive does not report itself online",
                                        "Go offline",
                                        "Control Panel: the service could not be started",
                                        "Command Table: the service could not be started"}));
    window.ToolButton1->Click();
    EXPECT_FALSE(window.LeftPanel->Visible());
    EXPECT_EQ(window.ToolButton1->Hint(), "Show Tree");
    window.ToolButton1->Click();
    EXPECT_TRUE(window.LeftPanel->Visible());
    EXPECT_EQ(window.ToolButton1->Hint(), "Hide Tree");
  });
}

// The window opens maximised; the searches and the standard edit commands take their keys (the
// edit commands act on the focused edit field and have neither menu entry nor button).
TEST_F(TreeAppFormOptionsTest, TheWindowIsMaximisedAndItsCommandsHaveTheirShortCuts) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    Settle(window);
    EXPECT_EQ(window.WindowState(), wsMaximized);
    EXPECT_EQ(window.RightPanel->Color(), clWhite);
    EXPECT_EQ(window.FindAct->ShortCut, KeyShortCut('U', ssCtrl));
    EXPECT_EQ(window.FindCapAct->ShortCut, KeyShortCut('F', ssCtrl));
    const struct {
      TEditAction* action;
      TEditCommand command;
      int tag;
    } edits[] = {{window.EditCut, ecCut, TTreeAppForm::atEditCut},
                 {window.EditCopy, ecCopy, TTreeAppForm::atEditCopy},
                 {window.EditPaste, ecPaste, TTreeAppForm::atEditPaste},
                 {window.EditDelete, ecDelete, TTreeAppForm::atEditDelete}};
    for (const auto& edit : edits) {
      EXPECT_EQ(edit.action->Command(), edit.command);
      EXPECT_EQ(edit.action->Tag, edit.tag);
    }
  });
}

// The tests' language table has no text for the Manuals menu and "About": they keep their own.
TEST_F(TreeAppFormOptionsTest, AMenuTheLanguageTableHasNoTextForKeepsItsCaption) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    Settle(window);
    EXPECT_EQ(window.FileMenu->Caption(), "&File");
    EXPECT_EQ(window.ManualsMenu->Caption(), "&Manuals");
    EXPECT_EQ(window.AboutItem->Caption(), "&About...");
  });
}

}  // namespace
}  // namespace tav
