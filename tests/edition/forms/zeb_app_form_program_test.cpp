#include <gtest/gtest.h>

#include <string>

#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "edition/forms/table/zeb_app_form.h"
#include "tests/app/program_run.h"
#include "ui/menu_list.h"

namespace tav {
namespace {

TMenuListItem* ToolsEntry(const std::string& caption) {
  TMenuList& tools = *MainForm->ToolsMenuList;
  for (int i = 0; i < tools.Count(); ++i) {
    if (tools.Items(i)->Text() == caption) return tools.Items(i);
  }
  return nullptr;
}

TEST(ZebAppFormProgramTest, TheEditionsToolsEntryBindsAndShowsTheWindow) {
  test::TProgramRun run;
  bool listed = false, referenced_before = true, referenced = false, shown = false;
  EXPECT_EQ(run.Run({"-NoForm", "-NoAuto", "-INIFile:Edition.ini"},
                    [&] {
                      TMenuListItem* entry = ToolsEntry("Zeb Configurator");
                      listed = entry != nullptr;
                      if (!entry) return;
                      referenced_before = MainForm->ZebAppForm != nullptr;
                      entry->Click();
                      referenced = MainForm->ZebAppForm == ProgramForms.ZebAppForm;
                      shown = ProgramForms.ZebAppForm->Visible();
                      ProgramForms.ZebAppForm->Close();
                    }),
            0);
  EXPECT_TRUE(listed);
  EXPECT_FALSE(referenced_before);
  EXPECT_TRUE(referenced);
  EXPECT_TRUE(shown);
  EXPECT_EQ(run.dialogs.Verify(), "");
}

TEST(ZebAppFormProgramTest, OutsideTheEditionTheToolsListHasNoEntry) {
  test::TProgramRun run;
  bool listed = true;
  EXPECT_EQ(run.Run({"-NoForm", "-NoAuto"},
                    [&] { listed = ToolsEntry("Zeb Configurator") != nullptr; }),
            0);
  EXPECT_FALSE(listed);
  EXPECT_EQ(run.dialogs.Verify(), "");
}

}  // namespace
}  // namespace tav
