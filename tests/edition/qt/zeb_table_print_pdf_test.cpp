// The edition table window's printout on the Qt printer, to a PDF file: the table drive's 256
// commands read at the login, printed from the bound window's Print to a file that its print
// dialog offers, as a machine without a printer prints it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <regex>
#include <string>

#include "app/forms/program_forms.h"
#include "edition/forms/table/zeb_app_form.h"
#include "tests/form_png/tree_window_login.h"
#include "tests/sim/drives/simulated_drive.h"
#include "tests/support/temp_folder.h"
#include "ui/application.h"
#include "ui/action_list.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

TEST(ZebTablePrintPdfTest, ThePrintoutOfTheTableDriveIsAPdfOfSeveralPages) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  test::TTempFolder folder;
  const std::string file = folder.Path("table.pdf");
  std::string unexpected;
  const bool printed = form_png::RenderTreeWindowAfterLogin(
      {"service", sim::SimulatedDrive::kServicePassword, form_png::TTreeWindowShot::shZebTable},
      [&](QWidget&) {
        auto& dialogs = dynamic_cast<TScriptedDialogs&>(RequireApplication().Dialogs());
        dialogs.ExpectPrintDialog(true, file);
        TAction& print = *ProgramForms.ZebAppForm->PrintAct;
        print.Update();
        if (!print.Enabled()) return false;
        print.Execute();
        unexpected = dialogs.Verify();
        return true;
      });
  ASSERT_TRUE(printed);
  EXPECT_EQ(unexpected, "");
  const std::string pdf = folder.ReadFile("table.pdf");
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  const std::regex page("/Type\\s*/Page[^s]");
  // 256 commands at a few dozen rows a page, whatever the printer's fonts.
  EXPECT_GE(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), {}), 4);
}

}  // namespace
}  // namespace tav
