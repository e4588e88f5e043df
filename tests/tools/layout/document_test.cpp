/*
 * Checks how a document is laid out, printed and filled with table cells. The layout tests change
 * margins, fonts or text, call LayOut() and then read positions back from the boxes, since these
 * hold results only after a layout. The print tests take a context through BeginPrint() and
 * FinishPrint() and compare the pages and job counts kept by a recording printer. Page breaks
 * happen inside FinishPrint(), so a fault switched on between the two calls still strikes. The
 * table tests add cells in row order and look at the elements this puts into the body.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/exception.h"
#include "tests/tools/layout/layout_fixture.h"
#include "tools/layout/context/pl_print_context.h"
#include "tools/layout/document/pl_table.h"
#include "ui/printing/recording_printer.h"

namespace tav::test {
namespace {

class DocumentTest : public LayoutFixture {};

// With margins and gaps at zero the body has the page's full 150 units, but a line of font 1 needs
// 200. The line moves to a second page and is placed there although it does not fit there either;
// otherwise paging would go on without end.
TEST_F(DocumentTest, AFirstLineTallerThanTheBodyLeavesAnEmptyFirstPage) {
  document->TopMargin = document->BottomMargin = 0;
  document->HeaderGap = document->FooterGap = 0;
  document->PageHeight = 150;
  document->GetBody().FontIndex = 1;
  document->GetBody().AddText("tall");
  LayOut();
  const std::vector<TPLFlowPage>& pages = document->GetBody().Pages();
  ASSERT_EQ(pages.size(), 2u);
  // An empty page is written as a last index one below its first, so a count of LastIndex -
  // FirstIndex + 1 gives 0.
  EXPECT_EQ(pages[0].LastIndex, pages[0].FirstIndex - 1);
  EXPECT_EQ(pages[1].FirstIndex, 0);
  EXPECT_EQ(pages[1].LastIndex, 0);
}

TEST_F(DocumentTest, TheDefaultBodyLiesBetweenTheMeasuredHeaderAndFooter) {
  document->Header().AddText("Parameters of drive 1");
  document->Footer().FontIndex = 1;
  document->Footer().AddText("Page");
  LayOut();
  const TPLFlowBox& body = document->GetBody();
  EXPECT_EQ(document->Header().Height, 100);
  // Top margin 2000, header 100 and gap 800 put the body at 2900. Its height is what remains above
  // the gap, footer and bottom margin: 29700 - 2900 - 800 - 200 - 2000 = 23800.
  EXPECT_EQ(body.Top, 2000 + 100 + 800);
  EXPECT_EQ(body.Height, 29700 - body.Top - 800 - 200 - 2000);
  EXPECT_EQ(document->Footer().Top, 29700 - 2000 - 200);
  EXPECT_EQ((TPoint{body.Left, body.Width}), (TPoint{2000, 17000}));
}

// Deleting a font renumbers those behind it, so text that uses index 0 now gets the 200 unit font.
// Any FontIndex stored before the deletion would refer to a different font afterwards.
TEST_F(DocumentTest, AfterDeletingTheFirstFontTheSecondIsFontZeroInItsOwnSize) {
  document->DeleteFirstFont();
  document->GetBody().AddText("x");
  LayOut();
  EXPECT_EQ(document->GetFont(0).GetHeight(), 200);
  EXPECT_EQ(document->GetFont(0).Index, 0);
  EXPECT_EQ(WordAt(document->GetBody(), 0).Height, 200);
}

TEST_F(DocumentTest, ABadFontIndexFailsTheLayoutWithTheListError) {
  document->GetBody().FontIndex = 5;
  // This stands outside the try block: adding text with a bad index must succeed, and the error
  // may come only from the layout.
  document->GetBody().AddText("x");
  try {
    LayOut();
    // FAIL() records the failure and returns from the test, so the handler below does not see it.
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (5)");
  }
}

// Printing on the recording printer, an A4 sheet at 600 dpi.
class PrintTest : public testing::Test {
 protected:
  PrintTest() {
    context.SetupPrinter(100);
    document->AddFont("Arial", 400, 0);
    document->Header().AddText("Header");
    document->Footer().AddText("Footer");
    context.SetDocument(document.Get());
  }
  // Body lines of the font until the body holds the pages.
  void FillPages(int pages) {
    // The page count is a result of the layout, so it is brought up to date before the loop reads
    // it and again after each added line. The loop ends with the first line that brings the count
    // to the wanted number.
    context.Layout();
    while (document->GetPageCount() < pages) {
      document->GetBody().AddText("line\r");
      context.Layout();
    }
  }
  std::vector<std::string> Texts(const TRecordingPrinter::TPage& page) {
    std::vector<std::string> texts;
    for (const auto& record : page) {
      if (record.Kind == TRecordingCanvas::rkText) texts.push_back(record.Text);
    }
    return texts;
  }

  // Declared before the context, which refers to it. Members are destroyed in reverse order, so
  // the printer still exists when a context freed in mid-job aborts that job.
  TRecordingPrinter printer;
  TPLPrintContext context{printer};
  TRef<TPLDocument> document = MakeRef<TPLDocument>();
};

TEST_F(PrintTest, AnEmptyDocumentPrintsOnePageWithHeaderAndFooter) {
  context.BeginPrint();
  context.FinishPrint();
  ASSERT_EQ(printer.Pages().size(), 1u);
  EXPECT_EQ(Texts(printer.Pages()[0]), (std::vector<std::string>{"Header", "Footer"}));
  // A new page is asked for between two pages, not before the first, so one page needs none.
  EXPECT_EQ(printer.NewPages(), 0);
  EXPECT_EQ(printer.JobsEnded(), 1);
}

TEST_F(PrintTest, PagesAreSeparatedByOneNewPageEach) {
  for (int pages : {1, 2}) {
    // The same printer serves both rounds. Its pages cover the latest job alone: the second round
    // expects 2, not 1 + 2 = 3.
    document->GetBody().Clear();
    FillPages(pages);
    context.BeginPrint();
    context.FinishPrint();
    EXPECT_EQ(printer.NewPages(), pages - 1);
    ASSERT_EQ(printer.Pages().size(), static_cast<size_t>(pages));
    EXPECT_EQ(Texts(printer.Pages().back()).front(), "Header");
  }
  // The second page starts with the line after the last one of the first.
  const std::vector<TPLFlowPage>& flow = document->GetBody().Pages();
  EXPECT_EQ(flow[1].FirstIndex, flow[0].LastIndex + 1);
  // A body line is two elements, the word and its break, but draws one text. A page with one line,
  // for example, has 2 / 2 = 1 body text, plus header and footer makes 3.
  EXPECT_EQ(Texts(printer.Pages()[1]).size(),
            static_cast<size_t>(flow[1].LastIndex - flow[1].FirstIndex + 1) / 2 + 2);
}

TEST_F(PrintTest, EveryPageShowsWhatTheCallbackBeforeItSet) {
  FillPages(2);
  // The callback gets a page number counted from 0 and the total, hence page + 1. It replaces the
  // footer after FillPages() has laid the document out, so the new words must be measured before
  // the page is drawn.
  context.BeforePage = [this](int32_t page, int32_t pages) {
    document->Footer().Clear();
    document->Footer().AddWord(std::to_string(page + 1) + "/" + std::to_string(pages));
  };
  context.BeginPrint();
  context.FinishPrint();
  ASSERT_EQ(printer.Pages().size(), 2u);
  const std::vector<std::string> first = Texts(printer.Pages()[0]);
  const std::vector<std::string> second = Texts(printer.Pages()[1]);
  EXPECT_EQ(std::count(first.begin(), first.end(), "1/2"), 1);
  EXPECT_EQ(std::count(second.begin(), second.end(), "2/2"), 1);
  EXPECT_EQ(std::count(second.begin(), second.end(), "Footer"), 0);
}

// The refused call must leave the running job as it was: the context still prints, nothing is
// aborted, and a single FinishPrint() ends the job normally.
TEST_F(PrintTest, ASecondBeginPrintFailsAndTheFirstJobGoesOn) {
  context.BeginPrint();
  try {
    context.BeginPrint();
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "already printing");
  }
  EXPECT_TRUE(context.Printing());
  context.FinishPrint();
  EXPECT_EQ(printer.JobsEnded(), 1);
  EXPECT_EQ(printer.JobsAborted(), 0);
}

TEST_F(PrintTest, FinishAndAbortWhileIdleDoNothing) {
  context.FinishPrint();
  context.AbortPrint();
  EXPECT_EQ(printer.JobsEnded(), 0);
  EXPECT_EQ(printer.JobsAborted(), 0);
  EXPECT_FALSE(printer.Printing());
}

TEST_F(PrintTest, AFinishFailingPartWayAbortsTheJobAndLetsANewOneStart) {
  // Two pages are needed here, because a job of one page asks for no new page and would not meet
  // the fault.
  FillPages(2);
  context.BeginPrint();
  printer.FailNewPage = true;
  EXPECT_THROW(context.FinishPrint(), Exception);
  // The exception reaches the caller, but the context and the printer must both be idle by then,
  // or the BeginPrint() below would fail with "already printing".
  EXPECT_FALSE(context.Printing());
  EXPECT_FALSE(printer.Printing());
  EXPECT_EQ(printer.JobsAborted(), 1);
  printer.FailNewPage = false;
  context.BeginPrint();
  context.FinishPrint();
  EXPECT_EQ(printer.JobsEnded(), 1);
}

TEST_F(PrintTest, AContextFreedWhilePrintingAbortsItsJob) {
  {
    // A context of its own in an inner scope, so that its destructor has run before the checks. It
    // also shows that a job can begin without a document.
    TPLPrintContext left_open(printer);
    left_open.BeginPrint();
  }
  EXPECT_FALSE(printer.Printing());
  EXPECT_EQ(printer.JobsAborted(), 1);
}

class TableTest : public LayoutFixture {};

// The break follows a row's fourth cell at once and takes an index of its own. Cells 1 to 4 are
// elements 0 to 3, the break is 4, and cells 5 and 6 are elements 5 and 6, back in columns 0 and 1
// with widths 1500 and 1000.
TEST_F(TableTest, RowsOfFourCellsEndWithALineBreakAndReuseTheColumnWidths) {
  TPLTable table(document->GetBody(), 4, 1000);
  table.SetColumnWidth(0, 1500);
  for (int cell = 0; cell < 9; ++cell) table.NewCell().AddText("c" + std::to_string(cell + 1));
  TPLFlowBox& body = document->GetBody();
  EXPECT_EQ(Describe(body), "<box> <box> <box> <box> <br> <box> <box> <box> <box> <br> <box>");
  // The ninth cell has begun a third row, which is not counted while it is incomplete.
  EXPECT_EQ(table.Rows(), 2);
  EXPECT_EQ(dynamic_cast<TPLTextBox&>(body.Elements().Get(5)).Width, 1500);
  EXPECT_EQ(dynamic_cast<TPLTextBox&>(body.Elements().Get(6)).Width, 1000);
  EXPECT_EQ(table.CurrentCell(), &body.Elements().Get(10));
  // Four columns have the indexes 0 to 3, so 4 is the first one refused.
  EXPECT_THROW(table.SetColumnWidth(4, 10), Exception);
  EXPECT_THROW(TPLTable(body, 0, 100), Exception);
}

TEST_F(TableTest, CellsShareTheBorderFromWhenItWasMadeAndDrawItAtTheirOwnHeight) {
  document->AddPen(0);
  document->AddPen(5);
  TPLTable table(document->GetBody(), 2, 1000);
  table.FontIndex = 1;
  TPLTextBox& plain = table.NewCell();
  plain.AddText("plain");
  // The first GetBorder() comes after the plain cell was made, so that cell keeps a null border.
  // Later cells point to the one border object, and a change to it reaches them together.
  table.GetBorder().SetLines(1, 1, 1, 1);
  table.GetBorder().TopSpace = 10;
  TPLTextBox& one_line = table.NewCell();
  one_line.AddText("one");
  TPLTextBox& two_lines = table.NewCell();
  two_lines.AddText("two\rlines");
  LayOut();
  EXPECT_EQ(plain.Border(), nullptr);
  EXPECT_EQ(one_line.Border(), two_lines.Border());
  // Text height plus TopSpace: 200 + 10 = 210 for one line and 2 * 200 + 10 = 410 for two.
  EXPECT_EQ(one_line.Height, 210);
  EXPECT_EQ(two_lines.Height, 410);
  EXPECT_EQ(two_lines.FontIndex, 1);
  context.Draw();
  // Each bordered cell's bottom line lies at its own height below its top.
  std::vector<int> bottoms;
  for (const TRecordingCanvas::TRecord& record : canvas.Records()) {
    const TRect& line = record.Rect;
    // Keeps horizontal lines that start at the body's left edge. The bordered cell in column 1
    // starts 1000 further right and drops out, which leaves the top and bottom line of the
    // two-line cell.
    if (record.Kind == TRecordingCanvas::rkLine && line.Top == line.Bottom && line.Left == 2000) {
      bottoms.push_back(line.Top);
    }
  }
  // The second row starts below the tallest cell of the first, 210 rather than the plain cell's
  // 200.
  const int32_t row_top = document->GetBody().Top + 210;
  EXPECT_EQ(bottoms, (std::vector<int>{row_top, row_top + 410}));
}

}  // namespace
}  // namespace tav::test
