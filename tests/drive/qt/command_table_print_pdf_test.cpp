// The command table's printout on the Qt printer, to a PDF file: the drive simulator's table
// uploaded at the login, printed from the table's window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <regex>
#include <string>

#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "device/views/application_view.h"
#include "drive/command_table/command_table_service.h"
#include "drive/forms/command_table_printout.h"
#include "drive/forms/command_table_view_form.h"
#include "tests/form_png/tree_window_login.h"
#include "tests/sim/drives/simulated_drive.h"
#include "tests/support/temp_folder.h"
#include "ui/application.h"
#include "ui/controls/panel.h"
#include "ui/printing/printer.h"

namespace tav {
namespace {

TEST(CommandTablePrintPdfTest, ThePrintoutOfTheUploadedTableIsAOnePagePdf) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  test::TTempFolder folder;
  const std::string file = folder.Path("table.pdf");
  int32_t entries = 0;
  const bool printed = form_png::RenderTreeWindowAfterLogin(
      {"service", sim::SimulatedDrive::kServicePassword, form_png::TTreeWindowShot::shCommandTable}, [&](QWidget&) {
        auto& window = dynamic_cast<TTreeAppForm&>(*MainForm->WindowList().front().second);
        auto& form =
            dynamic_cast<TCommandTableViewForm&>(*window.CurrentView()->Panel()->Owner());
        for (int32_t number = 1; number <= form.Service()->GetEntryCount(); ++number) {
          entries += form.Service()->GetEntry(number).EntryDefined ? 1 : 0;
        }
        TPrinter& printer = RequireApplication().Printer();
        printer.Select("", file);
        TCommandTablePrintout::Print(form.Service(), form.AccessMask(), printer);
        return true;
      });
  ASSERT_TRUE(printed);
  EXPECT_EQ(entries, 3);
  const std::string pdf = folder.ReadFile("table.pdf");
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  const std::regex page("/Type\\s*/Page[^s]");
  EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), {}), 1);
}

}  // namespace
}  // namespace tav
