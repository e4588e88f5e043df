/*
 * Checks measuring and drawing through Qt, on canvases for a given resolution, for the screen and
 * for the printer, and on an image in memory. Measures depend on the fonts at hand and are
 * compared with ranges, while drawn pixels are compared exactly. The application, which hands out
 * the screen's canvas and the printer, comes from the fixture.
 */
#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <memory>
#include <string>

#include "tests/support/temp_folder.h"
#include "tests/ui/qt/qt_fixture.h"
#include "ui/picture.h"
#include "ui/printing/printer.h"
#include "ui/qt/qt_canvas.h"

namespace tav::test {
namespace {

class QtCanvasTest : public QtFixture {};

TEST_F(QtCanvasTest, AMeasuringCanvasMeasuresAtItsResolution) {
  for (const int resolution : {96, 1200}) {
    const std::unique_ptr<TQtMeasureCanvas> canvas = TQtMeasureCanvas::Create(resolution);
    canvas->Font = {"Sans", 12, clBlack, 0};
    EXPECT_EQ(canvas->PixelsPerInchY(), resolution);
    const TTextMetric metric = canvas->TextMetrics();
    // A 12 point font is a sixth of an inch high, give or take its leading.
    EXPECT_NEAR(metric.Height, resolution / 6, resolution / 12) << resolution;
    EXPECT_GT(metric.Ascent, metric.Height / 2);
    EXPECT_LT(metric.Ascent, metric.Height);
    EXPECT_GE(metric.InternalLeading, 0);
    EXPECT_GT(canvas->TextWidth("WW"), canvas->TextWidth("W"));
  }
}

TEST_F(QtCanvasTest, TheScreenCanvasMeasuresAsTheScreen) {
  const std::unique_ptr<TCanvas> canvas = application_.CreateScreenCanvas();
  EXPECT_GT(canvas->PixelsPerInchY(), 0);
  EXPECT_GT(canvas->TextHeight("x"), 0);
}

TEST_F(QtCanvasTest, ThePrinterTellsItsPaperAndMeasuresAtItsResolution) {
  TPrinter& printer = application_.Printer();
  printer.Select("", "/tmp/never-written.pdf");
  const TPrinterCapabilities caps = printer.Capabilities();
  // Pixels divided by pixels per inch and multiplied by 25.4 give millimetres; 210 is the width of
  // A4 paper.
  EXPECT_NEAR(caps.PhysicalWidth * 25.4 / printer.Canvas().PixelsPerInchY(), 210, 1);
  EXPECT_GT(caps.HorzRes, 0);
  EXPECT_LE(caps.HorzRes, caps.PhysicalWidth);
  EXPECT_FALSE(printer.Printing());
}

TEST_F(QtCanvasTest, APictureDrawsAtItsOwnSizeAndOneThatIsNoImageDrawsNothing) {
  QImage red(4, 3, QImage::Format_RGB32);
  red.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  ASSERT_TRUE(red.save(&buffer, "PNG"));
  TTempFolder folder;
  folder.WriteFile("Red.png", std::string(png.constData(), png.size()));
  folder.WriteFile("Broken.png", "\x89PNG but no more");

  QImage target(10, 10, QImage::Format_RGB32);
  target.fill(Qt::white);
  const auto draw = [&target](const TPicture& picture) {
    // The painter ends with each call, so the image is no longer being painted on when its pixels
    // are read.
    QPainter painter(&target);
    TQtCanvas(painter).DrawPicture(2, 1, picture);
  };
  const QImage blank = target.copy();
  draw(TPicture::FromFile(folder.Path("Broken.png")));
  EXPECT_EQ(target, blank);
  draw(TPicture::FromFile(folder.Path("Red.png")));
  // Four by three pixels placed at (2, 1) cover x 2 to 5 and y 1 to 3. The checks take both
  // corners and the neighbours just outside.
  EXPECT_EQ(target.pixelColor(2, 1), QColor(Qt::red));
  EXPECT_EQ(target.pixelColor(5, 3), QColor(Qt::red));
  EXPECT_EQ(target.pixelColor(6, 3), QColor(Qt::white));
  EXPECT_EQ(target.pixelColor(5, 4), QColor(Qt::white));
  EXPECT_EQ(target.pixelColor(1, 1), QColor(Qt::white));
}

}  // namespace
}  // namespace tav::test
