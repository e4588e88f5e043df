/*
 * Checks how layout units become device pixels, from the plain context through printer pages and
 * printouts to the view control on screen. A context is given a logical and a device area, and
 * UpdateMapping turns their ratio into a fraction that the scaling calls then use. Printouts and
 * views build on this, adding page set-up, job handling, scrolling and painting. Recording
 * printers and canvases stand in for devices, so the tests read back what was drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/exception.h"
#include "tests/tools/layout/layout_fixture.h"
#include "tools/layout/context/pl_print_context.h"
#include "tools/layout/context/pl_printout.h"
#include "tools/layout/context/pl_view_control.h"
#include "ui/application.h"
#include "ui/printing/recording_printer.h"

namespace tav::test {
namespace {

TEST(ContextTest, AFreshContextMapsLayoutPointsOntoTheSamePixels) {
  TPLContext context;
  for (const int32_t v : {0, 1, -7, 12345}) {
    EXPECT_EQ(context.ToDeviceX(v), v);
    EXPECT_EQ(context.ToDeviceY(v), v);
    EXPECT_EQ(context.UnscaleX(v), v);
  }
}

TEST(ContextTest, APrinterPageIsMappedFromThePapersCorner) {
  struct TCase {
    TPrinterCapabilities caps;
    TPoint device_of_origin;
  };
  // In the second case 4724 pixels cover 200 mm, or 23.62 a millimetre, so the 4961-pixel sheet is
  // again 210 mm, 21000 units at 100 a millimetre. Printing starts 100 pixels inside the sheet,
  // which puts the paper's corner at -100.
  for (const TCase& c : {TCase{{4961, 7016, 0, 0, 210, 297, 4961, 7016}, {0, 0}},
                         TCase{{4961, 7016, 100, 100, 200, 288, 4724, 6803}, {-100, -100}}}) {
    TRecordingPrinter printer;
    printer.SetCapabilities(c.caps);
    TPLPrintContext context(printer);
    context.SetupPrinter(100);
    context.UpdateMapping();
    EXPECT_NEAR(context.PageWidth(), 21000, 5);
    EXPECT_NEAR(context.PageHeight(), 29700, 5);
    EXPECT_EQ(context.ScaleXFraction(), (TPLScale{121, 512}));
    EXPECT_EQ((TPoint{context.ToDeviceX(0), context.ToDeviceY(0)}), c.device_of_origin);
  }
}

TEST(ContextTest, APrintoutSetsUpThePageItsFontsAndPensAndAbortsWhenLeftUnfinished) {
  struct TCase {
    TPLPrintoutStyle style;
    bool finished;
  };
  for (const TCase& c : {TCase{{}, true}, TCase{{300, 500, 300}, true}, TCase{{}, false}}) {
    TRecordingPrinter printer;
    {
      // The inner block ends the printout's life before the job counts are read, because an
      // unfinished job is aborted by the destructor.
      TPLPrintout printout(printer, c.style);
      const TPLDocument& document = printout.Document();
      EXPECT_NEAR(document.PageWidth, 21000, 5);
      EXPECT_NEAR(document.PageHeight, 29700, 5);
      EXPECT_EQ(document.LeftMargin, 2000);
      EXPECT_EQ(document.RightMargin, 1000);
      EXPECT_EQ(document.TopMargin, 1500);
      EXPECT_EQ(document.BottomMargin, 1500);
      EXPECT_EQ(document.HeaderGap, 500);
      EXPECT_EQ(document.FooterGap, 500);
      EXPECT_EQ(document.TabWidth, c.style.TabWidth);
      ASSERT_EQ(document.FontCount(), 4);
      // Fonts come in pairs, small then large, with the bold one at the odd index.
      const int32_t sizes[] = {c.style.SmallFontSize, c.style.SmallFontSize,
                               c.style.LargeFontSize, c.style.LargeFontSize};
      for (int32_t font = 0; font < 4; ++font) {
        EXPECT_EQ(document.GetFont(font).Size, sizes[font]);
        EXPECT_EQ(document.GetFont(font).Style(), font % 2 == 1 ? fsBold : 0);
      }
      EXPECT_EQ(document.GetPen(1).Width, 25);
      if (c.finished) printout.Finish();
    }
    EXPECT_EQ(printer.JobsEnded(), c.finished ? 1 : 0);
    EXPECT_EQ(printer.JobsAborted(), c.finished ? 0 : 1);
  }
}

TEST(ContextTest, ScalesAreFractionsWithPowerOfTwoDenominators) {
  // The denominator doubles until the fraction is close enough: 60/256 is 0.2344, still 0.0018
  // off, while 121/512 is 0.2363, about 0.0001 off.
  EXPECT_EQ(TPLContext::ApproximateScale(0.2362, 0.001), (TPLScale{121, 512}));
  EXPECT_EQ(TPLContext::ApproximateScale(1, 0.001), (TPLScale{1, 1}));
  EXPECT_EQ(TPLContext::ApproximateScale(-2, 0.001), (TPLScale{-2, 1}));
  // The search ends at 2^30.
  EXPECT_EQ(TPLContext::ApproximateScale(1e-9, 1e-12).Q, 1 << 30);
  for (const double invalid : {0.0, -0.3, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(), 1e12}) {
    EXPECT_THROW(TPLContext::ApproximateScale(invalid, 0.001), Exception) << invalid;
  }
}

TEST(ContextTest, AnEmptyAreaRaisesAndKeepsTheMapping) {
  TPLContext context;
  // The error comes before the new scale is stored, so the context goes on with its old 1:1
  // mapping.
  context.SetLogicalArea({0, 0}, {0, 0}, {0, 0});
  try {
    context.UpdateMapping();
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TPLContext.UpdateMapping: invalid scale");
  }
  EXPECT_EQ(context.ScaleXFraction(), (TPLScale{1, 1}));
}

TEST(ContextTest, ProductsDoNotOverflowThirtyTwoBits) {
  TPLContext context;
  context.SetLogicalArea({1000, 1000}, {0, 0}, {1000, 1000});
  context.SetDeviceArea({0, 0}, {3000, 3000});
  context.UpdateMapping();
  // The scale is 3. The first product, 3,000,000,000, exceeds the 32-bit maximum of 2,147,483,647
  // and is clamped to it; the second, 2,100,000,000, still fits and stays exact.
  EXPECT_EQ(context.ScaleX(1'000'000'000), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(context.ScaleX(700'000'000), 2'100'000'000);
}

TEST(ContextTest, AClipIncludesItsRightAndBottomEdges) {
  TRecordingCanvas canvas;
  TPLContext context;
  context.SetCanvas(&canvas);
  context.SetClip(0, 0, 100, 100);
  ASSERT_EQ(canvas.Records().size(), 1u);
  // A rectangle's right and bottom lie just outside it, so including position 100 takes an edge of
  // 101.
  EXPECT_EQ(canvas.Records()[0].Rect, (TRect{0, 0, 101, 101}));
}

// A view control of the null back end, shown 380 x 190 pixels.
class ViewControlTest : public LayoutFixture {
 protected:
  // Members are built in this order and destroyed in reverse, so the application exists for the
  // view's whole life.
  TApplication application;
  TPLViewControl view{nullptr};
};

TEST_F(ViewControlTest, AScaleShowsTheUnitsThatFitTheClientArea) {
  view.SetBounds(0, 0, 380, 190);
  // 1000 units take 38 pixels, so 380 by 190 pixels show 10000 by 5000 units. The stored fraction
  // 311/8192 is slightly below 0.038: 1000 units come to 37.96 pixels, cut to 37.
  view.SetScale(1000, 38);
  view.SetDocument(document.Get());
  view.Layout();
  EXPECT_EQ(view.Context().PageWidth(), 10000);
  EXPECT_EQ(view.Context().PageHeight(), 5000);
  EXPECT_EQ(view.Context().ScaleXFraction(), (TPLScale{311, 8192}));
  EXPECT_EQ(view.ScaleX(1000), 37);
  EXPECT_NEAR(view.GetVisibleWidth(), 10000, 10);
}

TEST_F(ViewControlTest, AScaleSetWithoutAreaAppliesAtTheFirstResize) {
  int resizes = 0;
  view.OnResize = [&resizes](TComponent&) { ++resizes; };
  view.SetBounds(0, 0, 0, 0);
  view.SetScale(1000, 38);
  view.SetDocument(document.Get());
  view.SetBounds(0, 0, 380, 190);
  view.Layout();
  EXPECT_EQ(view.Context().PageWidth(), 10000);
  // Two resizes match the two SetBounds calls, the one to an empty area included.
  EXPECT_EQ(resizes, 2);
}

TEST_F(ViewControlTest, AScaleOfNoUnitsRaisesAtLayout) {
  view.SetBounds(0, 0, 380, 190);
  view.SetScale(0, 38);
  view.SetDocument(document.Get());
  // SetScale accepts zero units without complaint; the error comes when Layout works out the
  // mapping, and the old scale survives it.
  EXPECT_THROW(view.Layout(), Exception);
  EXPECT_EQ(view.Context().ScaleXFraction(), (TPLScale{1, 1}));
}

TEST_F(ViewControlTest, ScrollingMovesTheDrawingAndPaintingFillsWhiteFirst) {
  view.SetBounds(0, 0, 380, 190);
  // At one pixel a unit, scrolling by 500 units must shift the word by exactly 500 pixels.
  view.SetScale(1, 1);
  view.SetDocument(document.Get());
  document->GetBody().AddText("word");
  // Paints onto a fresh canvas at each call and returns the left edge of the first text, or -1 if
  // none was drawn.
  auto word_x = [this] {
    TRecordingCanvas paint;
    view.UserPaint(paint);
    EXPECT_EQ(paint.Records().front().Kind, TRecordingCanvas::rkFillRect);
    EXPECT_EQ(paint.Records().front().Rect, (TRect{0, 0, 380, 190}));
    for (const auto& record : paint.Records()) {
      if (record.Kind == TRecordingCanvas::rkText) return record.Rect.Left;
    }
    return -1;
  };
  view.Layout();
  const int before = word_x();
  view.ScrollTo(-500, 0);
  EXPECT_EQ(word_x(), before - 500);
}

TEST_F(ViewControlTest, OnPaintDrawsOverTheDocument) {
  view.SetBounds(0, 0, 380, 190);
  view.OnPaint = [](TComponent&, TCanvas& on) { on.DrawFocusRect({10, 10, 50, 30}); };
  TRecordingCanvas paint;
  view.UserPaint(paint);
  // The handler's drawing has to be the last record, as anything painted later could cover it. No
  // document is set in this test.
  EXPECT_EQ(paint.Records().back().Kind, TRecordingCanvas::rkFocusRect);
}

}  // namespace
}  // namespace tav::test
