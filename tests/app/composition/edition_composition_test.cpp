// The Zeb edition as the program starts it from its settings: the motor wizard gets the edition
// and the edition's window opens instead of the device tree window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/forms/language_sel_form.h"
#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "edition/edition_shell.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "tests/app/program_run.h"
#include "tools/motor_wizard/mot_wiz_manager.h"
#include "ui/application.h"

namespace tav {
namespace {

// The edition's window, as the first main window, asks for the information language, which the
// per-user settings of a first run lack.
void ExpectLanguageQuestion(test::TProgramRun& run) {
  run.dialogs.ExpectModal("LanguageSelForm", [](TForm& form) {
    static_cast<TLanguageSelForm&>(form).OKBtn->Click();
  });
}

TEST(EditionCompositionTest, TheEditionsSettingsOpenItsWindowAndHandTheWizardTheEdition) {
  test::TProgramRun run({}, test::TProgramRun::ShippedProgramFolder());
  ExpectLanguageQuestion(run);
  std::string caption;
  size_t windows = 0;
  bool edition = false;
  bool shell = false;
  EXPECT_EQ(run.Run({"-NoAuto", "-INIFile:Zeb.ini"},
                    [&] {
                      TZebConfiguratorAppForm* window = MainForm->ZebWindow();
                      ASSERT_NE(window, nullptr);
                      caption = window->Caption();
                      EXPECT_EQ(window->WindowState(), wsMaximized);
                      windows = MainForm->WindowList().size();
                      edition = MotWizManager && MotWizManager->IsEdition();
                      shell = EditionShell != nullptr;
                      EXPECT_FALSE(window->MainPanel->Visible());  // no device yet
                      window->ExitAct->Execute();  // closing it ends the program
                    }),
            0);
  EXPECT_EQ(caption, "Revuzaviz - 1.0");
  EXPECT_EQ(windows, 1u);  // no device tree window
  EXPECT_TRUE(edition);
  EXPECT_TRUE(shell);
  EXPECT_EQ(EditionShell, nullptr);  // gone with the main form
  EXPECT_EQ(run.dialogs.Verify(), "");
}

// The device tree windows that live, the freed ones gone.
int TreeWindowsAlive() {
  RequireApplication().HandleMessage();  // frees the windows released on close
  int count = 0;
  for (int i = 0; i < MainForm->ComponentCount(); ++i) {
    count += dynamic_cast<TTreeAppForm*>(MainForm->Components(i)) != nullptr;
  }
  return count;
}

std::vector<std::string> WindowCaptions() {
  std::vector<std::string> captions;
  for (const auto& [caption, form] : MainForm->WindowList()) captions.push_back(caption);
  return captions;
}

// The service tool is a main window of its own, in the normal window state, while it is open;
// closed, it is freed and the next showing makes a new one; closing the edition's window ends
// the program even with the service tool open.
TEST(EditionCompositionTest, TheServiceToolLivesFromItsShowingToItsClose) {
  test::TProgramRun run({}, test::TProgramRun::ShippedProgramFolder());
  ExpectLanguageQuestion(run);
  const std::vector<std::string> both{"Revuzaviz - 1.0", "Revuzaviz - 1.0 - Service Tool"};
  std::vector<std::vector<std::string>> captions;
  std::vector<int> alive;
  EXPECT_EQ(run.Run({"-NoAuto", "-INIFile:Zeb.ini"},
                    [&] {
                      TZebConfiguratorAppForm& window = *MainForm->ZebWindow();
                      window.ZebServiceToolAct->Execute();
                      window.ZebServiceToolAct->Execute();  // shows the same one again
                      captions.push_back(WindowCaptions());
                      alive.push_back(TreeWindowsAlive());
                      auto* tool = dynamic_cast<TTreeAppForm*>(MainForm->WindowList().back().second);
                      ASSERT_NE(tool, nullptr);
                      EXPECT_TRUE(tool->Visible());
                      EXPECT_EQ(tool->WindowState(), wsNormal);  // not maximised as a tree window
                      tool->Close();
                      captions.push_back(WindowCaptions());
                      alive.push_back(TreeWindowsAlive());
                      window.ZebServiceToolAct->Execute();
                      captions.push_back(WindowCaptions());
                      alive.push_back(TreeWindowsAlive());
                      EXPECT_TRUE(MainForm->WindowList().back().second->Visible());
                      window.ExitAct->Execute();
                      captions.push_back(WindowCaptions());
                    }),
            0);
  EXPECT_EQ(captions, (std::vector<std::vector<std::string>>{
                          both, {"Revuzaviz - 1.0"}, both, {}}));
  EXPECT_EQ(alive, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(run.dialogs.Verify(), "");
}

}  // namespace
}  // namespace tav
