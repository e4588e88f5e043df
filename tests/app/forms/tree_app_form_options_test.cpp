// The hidden options of the device tree window on a drive, the unit system and the relevant
// parameter filter, each checked as chosen, and the hints of its tool buttons.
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
    EXPECT_EQ(Hints(*window.ToolBar1), (std::vector<std::string>{"Hide Tree", "Up",
                                                                 "Export Configuration", "Print",
                                                                 "Go offline"}));
    window.ToolButton1->Click();
    EXPECT_FALSE(window.LeftPanel->Visible());
    EXPECT_EQ(window.ToolButton1->Hint(), "Show Tree");
    window.ToolButton1->Click();
    EXPECT_TRUE(window.LeftPanel->Visible());
    EXPECT_EQ(window.ToolButton1->Hint(), "Hide Tree");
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
