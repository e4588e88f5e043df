// The Zeb edition as the program starts it from its settings: the motor wizard gets the edition
// and the edition's window opens instead of the device tree window.
#include <gtest/gtest.h>

#include <string>

#include "app/forms/main_form.h"
#include "edition/edition_shell.h"
#include "edition/forms/zeb_configurator_app_form.h"
#include "tests/app/program_run.h"
#include "tools/motor_wizard/mot_wiz_manager.h"

namespace tav {
namespace {

TEST(EditionCompositionTest, TheEditionsSettingsOpenItsWindowAndHandTheWizardTheEdition) {
  test::TProgramRun run({}, test::TProgramRun::ShippedProgramFolder());
  std::string caption;
  size_t windows = 0;
  bool edition = false;
  bool shell = false;
  EXPECT_EQ(run.Run({"-NoAuto", "-INIFile:Zeb.ini"},
                    [&] {
                      TZebConfiguratorAppForm* window = MainForm->ZebWindow();
                      ASSERT_NE(window, nullptr);
                      caption = window->Caption();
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

}  // namespace
}  // namespace tav
