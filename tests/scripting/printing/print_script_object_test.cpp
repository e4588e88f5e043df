/*
 * Runs PrintService scripts against a printer that records its pages. A test scripts the answer to
 * the print dialog where one is due, runs the script, and then looks at the result text, at the
 * printer's pages and job counts, or at the document behind the script object. Looking at the
 * document takes a TScriptTaskRun that is still alive; RunScriptTask serves where the result and
 * the printer are enough.
 */
#include "scripting/printing/print_script_object.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/script/scoped_script_limits.h"
#include "tests/scripting/script_class_fixture.h"
#include "tests/scripting/script_task_run.h"
#include "tests/support/build_paths.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/graphics.h"
#include "ui/printing/recording_printer.h"

namespace tav {
namespace {

// The null back end's printer, an A4 sheet at 600 dots per inch, chosen in scripted dialogs.
class PrintScriptObjectTest : public test::ScriptClassFixture {
 protected:
  PrintScriptObjectTest() { application_.SetDialogs(&dialogs_); }
  // The application belongs to the base class and outlives dialogs_, so the pointer is taken back
  // before dialogs_ is destroyed.
  ~PrintScriptObjectTest() override { application_.SetDialogs(nullptr); }

  // The print script of the tests' data on a body of that many lines.
  static std::string PrintScript(int lines) {
    std::ifstream file(std::string(test::kTestDataFolder) + "/scripting/print.sct");
    std::stringstream text;
    text << file.rdbuf();
    // The line count goes on the stack first, then the file's text, which exec runs: 120 gives "[B
    // 120 ... exec ]".
    return "[B " + std::to_string(lines) + " " + text.str() + " exec ]";
  }
  TRecordingPrinter& Printer() { return dynamic_cast<TRecordingPrinter&>(application_.Printer()); }
  // The texts drawn on the page, each with its left edge in printer pixels and its font.
  struct Drawn {
    std::string text;
    int left;
    std::string font;
  };
  static std::vector<Drawn> Texts(const TRecordingPrinter::TPage& page) {
    std::vector<Drawn> texts;
    for (const auto& record : page) {
      // Other kinds of record are skipped, so indexes into the result count texts alone.
      if (record.Kind == TRecordingCanvas::rkText)
        texts.push_back({record.Text, record.Rect.Left, record.Font.Name});
    }
    return texts;
  }

  TScriptedDialogs dialogs_;
};

TEST_F(PrintScriptObjectTest, ACancelledPrinterChoiceGivesFalse) {
  dialogs_.ExpectPrintDialog(false);
  EXPECT_EQ(test::RunScriptTask(PrintScript(3)), "#0");
  EXPECT_EQ(Printer().JobsEnded(), 0);
}

// Without windows no one can choose a printer: the script ends with an error instead of going on
// as after the user's Cancel, having printed nothing.
TEST_F(PrintScriptObjectTest, WithoutWindowsTheScriptEndsWithTheDialogNamed) {
  application_.SetDialogs(nullptr);
  // The message goes to stderr as well as into the script's error, so stderr is captured around
  // the run.
  testing::internal::CaptureStderr();
  const std::string result = test::RunScriptTask(PrintScript(3));
  const std::string printed = testing::internal::GetCapturedStderr();
  application_.SetDialogs(&dialogs_);
  const std::string not_shown = "Print dialog cannot be shown without windows";
  EXPECT_EQ(result, "error: Runtime error: " + not_shown + ": nothing is printed");
  EXPECT_EQ(printed, not_shown + "\n");
  EXPECT_EQ(Printer().JobsEnded(), 0);
}

TEST_F(PrintScriptObjectTest, EveryPageHasHeaderAndFooterAndTheBodyFlowsOverTwoPages) {
  dialogs_.ExpectPrintDialog(true);
  EXPECT_EQ(test::RunScriptTask(PrintScript(120)), "#1 0 1 2");
  const std::vector<TRecordingPrinter::TPage> pages = Printer().Pages();
  ASSERT_EQ(pages.size(), 2u);
  for (const auto& page : pages) {
    const std::vector<Drawn> texts = Texts(page);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "Report");
    EXPECT_EQ(texts[1].text, "Footer");
  }
  const std::vector<Drawn> first = Texts(pages[0]);
  // After the margin of 10 mm, one tab of 4 mm: 14 mm, in the plain font that is now font 0.
  EXPECT_EQ(first[2].text, "Body");
  // A4 is 210 mm wide, 4961 pixels at 600 dots per inch, so 14 mm is 69454 / 210 = 330 in whole
  // numbers; one pixel either way allows for rounding.
  EXPECT_NEAR(first[2].left, 14 * 4961 / 210, 1);
  EXPECT_EQ(first[2].font, "Sans");
  EXPECT_EQ(first[3].text, "Line");
  EXPECT_EQ(first[3].font, "Mono");
}

TEST_F(PrintScriptObjectTest, FontFlagsGiveBoldItalicAndUnderline) {
  dialogs_.ExpectPrintDialog(true);
  // pop drops the boolean that CreateDoc leaves, so the result holds just the three font numbers.
  test::TScriptTaskRun run(
      "[B /P PrintService def P.CreateDoc pop 'Sans' 400 $111 P.CreateFont "
      "'Sans' 400 2 P.CreateFont 'Sans' 400 $1010 P.CreateFont ]");
  ASSERT_EQ(run.Finish(), "0 1 2");
  const TPLDocument& document = *run.Object<TPrintScriptObject>("P").Document();
  EXPECT_EQ(document.GetFont(0).Style(), fsBold | fsItalic | fsUnderline);
  EXPECT_EQ(document.GetFont(1).Style(), 0);
  // $1010 has a digit above the three of $111, and that digit adds no style.
  EXPECT_EQ(document.GetFont(2).Style(), fsItalic);
}

TEST_F(PrintScriptObjectTest, SectionsAndAlignmentsOutOfRangeFallBack) {
  dialogs_.ExpectPrintDialog(true);
  // Section 5 falls back to the body and alignment 3 to 0, so the word lands in the body. Section
  // 0 is the header, where alignment 2 is in range and is kept.
  test::TScriptTaskRun run(
      "[B /P PrintService def P.CreateDoc pop 5 P.SetSection 3 P.SetHorzAlign 'x' P.AddWord "
      "0 P.SetSection 2 P.SetHorzAlign ]");
  ASSERT_EQ(run.Finish(), "");
  const TPLDocument& document = *run.Object<TPrintScriptObject>("P").Document();
  EXPECT_EQ(document.GetBody().Alignment, 0);
  EXPECT_EQ(document.GetBody().Elements().Count(), 1);
  EXPECT_EQ(document.Header().Alignment, 2);
}

TEST_F(PrintScriptObjectTest, WithoutADocumentTheFillingMethodsRaiseAndTheOthersDoNothing) {
  EXPECT_EQ(test::RunScriptTask("[B /P PrintService def P.FinishPrint P.AbortPrint P.DestroyDoc ]"),
            "");
  for (const char* call : {"P.BeginPrint", "'x' P.AddText", "1 P.SetSection", "P.ClearFont",
                           "'Sans' 400 0 P.CreateFont"}) {
    const std::string result =
        test::RunScriptTask(std::string("[B /P PrintService def ") + call + " ]");
    EXPECT_NE(result.find(": no document"), std::string::npos) << call << ": " << result;
  }
}

TEST_F(PrintScriptObjectTest, AnIntegerThatThirtyTwoBitsCannotHoldIsRefused) {
  // No document is created here, so the range check has to come before the one for a document. Cut
  // to 32 bits, 4294967297 would become 1, 4294967298 would become 2 and -2147483649 would become
  // 2147483647, and each would pass for an ordinary integer.
  const struct {
    const char* call;
    const char* error;
  } cases[] = {
      {"4294967297 P.SetFont", "PrintService.SetFont: 4294967297 is out of range"},
      {"'Sans' 400 4294967296 P.CreateFont", "PrintService.CreateFont: 4294967296 is out of range"},
      {"'Sans' -2147483649 0 P.CreateFont", "PrintService.CreateFont: -2147483649 is out of range"},
      {"4294967296 P.SetSection", "PrintService.SetSection: 4294967296 is out of range"},
      {"4294967298 P.SetHorzAlign", "PrintService.SetHorzAlign: 4294967298 is out of range"},
      {"4294967297 P.AddTabs", "PrintService.AddTabs: 4294967297 is out of range"},
  };
  for (const auto& c : cases) {
    const std::string result =
        test::RunScriptTask(std::string("[B /P PrintService def ") + c.call + " ]");
    EXPECT_NE(result.find(c.error), std::string::npos) << c.call << ": " << result;
  }
}

TEST_F(PrintScriptObjectTest, TabsFillABoxOnlyAsFarAsACollectionMayGrow) {
  test::TScopedScriptLimits limits{{.collection_count = 64}};
  dialogs_.ExpectPrintDialog(true);
  // The word and 62 tabs make 63 elements. Two more would be 65, over the limit of 64, while one
  // more still fits, which shows that the refused call left nothing behind.
  test::TScriptTaskRun run("[B /P PrintService def P.CreateDoc pop 'x' P.AddWord 62 P.AddTabs ]");
  ASSERT_EQ(run.Finish(), "");
  EXPECT_NE(run.Then("[B 2 P.AddTabs ]").find("out of memory"), std::string::npos);
  EXPECT_EQ(run.Then("[B 1 P.AddTabs ]"), "");
  EXPECT_EQ(run.Object<TPrintScriptObject>("P").Document()->GetBody().Elements().Count(), 64);
}

TEST_F(PrintScriptObjectTest, ASecondCreateDocKeepsTheDocumentAndGivesTrue) {
  // One dialog is scripted for two calls, so the second CreateDoc must do without a choice of its
  // own.
  dialogs_.ExpectPrintDialog(true);
  EXPECT_EQ(test::RunScriptTask("[B /P PrintService def P.CreateDoc P.CreateDoc ]"), "#1 #1");
}

TEST_F(PrintScriptObjectTest, AFailedFinishLeavesNoJobOpen) {
  dialogs_.ExpectPrintDialog(true);
  Printer().FailNewPage = true;
  // 200 lines need more than one page, so FinishPrint has to start a new page and meets the
  // failure.
  test::TScriptTaskRun run(
      "[B /P PrintService def P.CreateDoc pop 'Sans' 400 0 P.CreateFont pop P.BeginPrint "
      "200 [B 'Line' P.AddText P.AddBreak ] repeat P.FinishPrint ]");
  EXPECT_NE(run.Finish().find("printer error"), std::string::npos);
  EXPECT_EQ(Printer().JobsAborted(), 1);
  Printer().FailNewPage = false;
  // The same run goes on with its document: once new pages work again, a job can begin and end, so
  // the failed one did not stay open.
  EXPECT_EQ(run.Then("[B P.BeginPrint P.FinishPrint ]"), "");
  EXPECT_EQ(Printer().JobsEnded(), 1);
}

TEST_F(PrintScriptObjectTest, AnObjectFreedWhilePrintingAbortsItsJob) {
  dialogs_.ExpectPrintDialog(true);
  // The script never finishes its job; the object goes with the run inside RunScriptTask, and the
  // job is aborted then.
  EXPECT_EQ(test::RunScriptTask("[B /P PrintService def P.CreateDoc pop P.BeginPrint ]"), "");
  EXPECT_EQ(Printer().JobsAborted(), 1);
}

}  // namespace
}  // namespace tav
