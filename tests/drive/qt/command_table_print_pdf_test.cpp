// The command table's printout on the Qt printer, to a PDF file: the drive simulator's table
// uploaded at the login, printed through the main window's Print while the table's window shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <regex>
#include <string>

#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "device/views/application_view.h"
#include "drive/command_table/command_table_service.h"
#include "drive/forms/command_table_view_form.h"
#include "tests/form_png/tree_window_login.h"
#include "tests/sim/drives/simulated_drive.h"
#include "tests/support/temp_folder.h"
#include "ui/action_list.h"
#include "ui/application.h"
#include "ui/controls/panel.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

// A machine without a printer prints the table through the main window's Print to a file that
// the print dialog offers.
TEST(CommandTablePrintPdfTest, ThePrintoutOfTheUploadedTableToAFileIsAOnePagePdf) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  test::TTempFolder folder;
  const std::string file = folder.Path("table.pdf");
  int32_t entries = 0;
  std::string unexpected;
  const bool printed = form_png::RenderTreeWindowAfterLogin(
      {"service", sim::SimulatedDrive::kServicePassword, form_png::TTreeWindowShot::shCommandTable}, [&](QWidget&) {
        auto& window = dynamic_cast<TTreeAppForm&>(*MainForm->WindowList().front().second);
        auto& form =
            dynamic_cast<TCommandTableViewForm&>(*window.CurrentView()->Panel()->Owner());
        for (int32_t number = 1; number <= form.Service()->GetEntryCount(); ++number) {
          entries += form.Service()->GetEntry(number).EntryDefined ? 1 : 0;
        }
        auto& dialogs = dynamic_cast<TScriptedDialogs&>(RequireApplication().Dialogs());
        dialogs.ExpectPrintDialog(true, file);
        window.FilePrint->Update();
        if (!window.FilePrint->Enabled()) return false;
        window.FilePrint->Execute();
        unexpected = dialogs.Verify();
        return true;
      });
  ASSERT_TRUE(printed);
  EXPECT_EQ(unexpected, "");
  EXPECT_EQ(entries, 3);
  const std::string pdf = folder.ReadFile("table.pdf");
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  const std::regex page("/Type\\s*/Page[^s]");
  EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), {}), 1);
}

}  // namespace
}  // namespace tav
