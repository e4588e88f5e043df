/*
 * Prints a document through the Qt back end into a PDF file and checks the file's page count and
 * page size. A scripted print dialog supplies the file name, the context then takes its page size
 * from the chosen printer, and FinishPrint() lays out and writes the pages. The raw PDF text is
 * searched with regular expressions.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <regex>
#include <string>

#include "tests/support/temp_folder.h"
#include "tools/layout/context/pl_print_context.h"
#include "tools/layout/document/pl_document.h"
#include "ui/application.h"
#include "ui/dialogs/print_dialog.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/printing/printer.h"
#include "ui/qt/qt_back_end.h"

namespace tav::test {
namespace {

int Count(const std::string& text, const std::regex& pattern) {
  return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern),
                                        std::sregex_iterator()));
}

TEST(PrintToPdfTest, ATwoPageDocumentBecomesAPdfOfTwoA4Pages) {
  // Must come before the application and the back end are made, because Qt picks its platform at
  // start-up. With "offscreen" no display is needed.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TApplication application;
  TQtBackEnd back_end(application);
  TScriptedDialogs dialogs;
  application.SetDialogs(&dialogs);
  TTempFolder folder;
  TPrintDialog print_dialog(nullptr);
  print_dialog.PrintToFile = true;
  print_dialog.FileName = folder.Path("printout.pdf");
  dialogs.ExpectPrintDialog(true);
  ASSERT_TRUE(print_dialog.Execute());

  TPLPrintContext context;
  context.SetupPrinter(100);
  // At 100 units per millimetre an A4 sheet is 21000 x 29700. The tolerance of 10 units, a tenth
  // of a millimetre, allows for rounding to printer pixels.
  EXPECT_NEAR(context.PageWidth(), 21000, 10);
  EXPECT_NEAR(context.PageHeight(), 29700, 10);
  context.BeginPrint();
  // The document is built after the job has begun; it has to be complete and set by the time
  // FinishPrint() runs.
  auto document = MakeRef<TPLDocument>();
  document->PageWidth = context.PageWidth();
  document->PageHeight = context.PageHeight();
  document->AddFont("Sans", 400, 0);
  document->Header().AddText("Header");
  for (int line = 0; line < 80; ++line) {
    // The "\_" markup is a blank that does not split the word. Eighty lines in a font of 400 units
    // need roughly 32000 units, more than one page of 29700 can take.
    document->GetBody().AddText("Line\\_" + std::to_string(line) + "\r");
  }
  context.SetDocument(document.Get());
  context.FinishPrint();
  // The dialogs object is destroyed before the application, which must not keep a pointer to it.
  // This comes before the checks below, since a failing ASSERT leaves the test early.
  application.SetDialogs(nullptr);

  ASSERT_EQ(document->GetPageCount(), 2);
  const std::string pdf = folder.ReadFile("printout.pdf");
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  // The pattern has to tell a page object from the page tree, whose type is "/Pages"; the word
  // boundary and the "(?!s)" rule that out.
  EXPECT_EQ(Count(pdf, std::regex(R"(/Type\s*/Page\b(?!s))")), 2);
  // A4 in whole points.
  EXPECT_EQ(Count(pdf, std::regex(R"(/MediaBox\s*\[0 0 595(\.0+)? 842(\.0+)?\])")), 2);
}

}  // namespace
}  // namespace tav::test
