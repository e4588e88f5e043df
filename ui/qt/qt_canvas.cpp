/*
 * Carries out the canvas's drawing and measuring calls on a QPainter that the caller owns. Shapes
 * load the current Pen and Brush into the painter just before they draw, so a change to either
 * shows from the next call on. The pen's composition mode stays on the painter afterwards, which
 * is why text, fills and pictures set plain source-over first. Measuring builds its metrics from
 * Font and the painter's device and leaves the painter as it was. The measuring canvas runs the
 * same code on an image of one pixel that has the wanted resolution.
 */
#include "ui/qt/qt_canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/image_list.h"
#include "ui/picture.h"
#include "ui/qt/qt_convert.h"

namespace tav {

namespace {
Qt::PenStyle ToQtPenStyle(TPenStyle style) {
  switch (style) {
    case psSolid:
      return Qt::SolidLine;
    case psDash:
      return Qt::DashLine;
    case psDot:
      return Qt::DotLine;
    case psClear:
      return Qt::NoPen;
  }
  return Qt::SolidLine;
}

QPainter::CompositionMode ToCompositionMode(TPenMode mode) {
  switch (mode) {
    case pmXor:
      return QPainter::RasterOp_SourceXorDestination;
    case pmMask:
      return QPainter::RasterOp_SourceAndDestination;
    case pmCopy:
      break;
  }
  return QPainter::CompositionMode_SourceOver;
}

QRect ToQRect(const TRect& rect) { return QRect(rect.Left, rect.Top, rect.Width(), rect.Height()); }
}  // namespace

// The painter's font is copied here because TextOut replaces it; each later Font is applied to
// this copy, not to the result of the one before.
TQtCanvas::TQtCanvas(QPainter& painter) : painter_(painter), base_font_(painter.font()) {}

void TQtCanvas::UsePen() {
  QPen pen(ToQColor(Pen.Color));
  pen.setWidth(Pen.Width);
  pen.setStyle(ToQtPenStyle(Pen.Style));
  painter_.setPen(pen);
  painter_.setCompositionMode(ToCompositionMode(Pen.Mode));
}

QFontMetrics TQtCanvas::Metrics() const {
  return QFontMetrics(ToQFont(Font, base_font_), painter_.device());
}

void TQtCanvas::UseBrush() {
  painter_.setBrush(Brush.Style == bsClear ? QBrush(Qt::NoBrush) : QBrush(ToQColor(Brush.Color)));
}

void TQtCanvas::Line(int x1, int y1, int x2, int y2) {
  UsePen();
  painter_.drawLine(x1, y1, x2, y2);
}

void TQtCanvas::Rectangle(const TRect& rect) {
  UsePen();
  UseBrush();
  // The outline lies inside the rectangle: its right and bottom edges are not part of it.
  painter_.drawRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1);
}

void TQtCanvas::FillRect(const TRect& rect) {
  if (Brush.Style == bsClear) return;
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);  // the pen's mode is not its
  painter_.fillRect(ToQRect(rect), ToQColor(Brush.Color));
}

void TQtCanvas::Ellipse(const TRect& rect) {
  UsePen();
  UseBrush();
  // One less each way, as in Rectangle: at left 0 and width 10, a one-pixel outline covers pixels
  // 0 to 9.
  painter_.drawEllipse(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1);
}

void TQtCanvas::TextOut(int x, int y, const std::string& text) {
  painter_.setFont(ToQFont(Font, base_font_));
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const QString shown = ToQString(text);
  // Must follow setFont, since these are the metrics of the painter's current font.
  const QFontMetrics metrics = painter_.fontMetrics();
  // An opaque brush fills behind the text, as the text's own background.
  if (Brush.Style != bsClear) {
    painter_.fillRect(x, y, metrics.horizontalAdvance(shown), metrics.height(),
                      ToQColor(Brush.Color));
  }
  painter_.setPen(ToQColor(Font.Color == clDefault ? clBlack : Font.Color));
  // Qt places text by its baseline while y is the top of the line: with y 20 and an ascent of 12,
  // the baseline is at 32.
  painter_.drawText(x, y + metrics.ascent(), shown);
}

int TQtCanvas::TextWidth(const std::string& text) {
  return Metrics().horizontalAdvance(ToQString(text));
}

int TQtCanvas::TextHeight(const std::string&) { return Metrics().height(); }

TTextMetric TQtCanvas::TextMetrics() {
  const QFontMetrics metrics = Metrics();
  // The room above the characters' em square: the height beyond the font's size in pixels.
  const QFont font = ToQFont(Font, base_font_);
  // A point is 1/72 inch: 9 points at 96 pixels per inch give 12 pixels, so a height of 15 leaves
  // 3 above. The result is held at 0 for fonts lower than their em.
  const int em = static_cast<int>(std::lround(font.pointSizeF() * PixelsPerInchY() / 72));
  return {metrics.height(), metrics.ascent(), std::max(0, metrics.height() - em)};
}

int TQtCanvas::PixelsPerInchY() { return painter_.device()->logicalDpiY(); }

void TQtCanvas::Draw(int x, int y, const TImageList& images, int index) {
  ImageIcon(&images, index).paint(&painter_, x, y, images.Width(), images.Height());
}

namespace {

QImage Decoded(const TPicture& picture) {
  QImage image;
  // fromRawData wraps the picture's bytes without copying them, so they must stay in place until
  // decoding ends. Data that cannot be decoded leaves the image null, and the callers then draw
  // nothing.
  image.loadFromData(QByteArray::fromRawData(picture.Data().data(),
                                             static_cast<qsizetype>(picture.Data().size())));
  return image;
}

}  // namespace

void TQtCanvas::DrawPicture(int x, int y, const TPicture& picture) {
  const QImage image = Decoded(picture);
  if (image.isNull()) return;
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_.drawImage(x, y, image);
}

void TQtCanvas::StretchDraw(const TRect& rect, const TPicture& picture) {
  const QImage image = Decoded(picture);
  if (image.isNull()) return;
  // Saving and restoring keeps the smoothing hint to this one picture.
  painter_.save();
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform);
  painter_.drawImage(ToQRect(rect), image);
  painter_.restore();
}

void TQtCanvas::SetClipRect(const TRect& rect) { painter_.setClipRect(ToQRect(rect)); }

void TQtCanvas::ResetClip() { painter_.setClipping(false); }

void TQtCanvas::DrawFocusRect(const TRect& rect) {
  QPen pen(Qt::white);
  pen.setStyle(Qt::DotLine);
  painter_.setPen(pen);
  painter_.setBrush(Qt::NoBrush);
  // XOR with white inverts the pixels under the dots, so drawing the same rectangle again removes
  // it.
  painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter_.drawRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1);
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

std::unique_ptr<TQtMeasureCanvas> TQtMeasureCanvas::Create(int pixels_per_inch) {
  auto image = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
  // Qt images keep their resolution in dots per metre: 96 per inch becomes 3780, which reads back
  // as 96.
  const int dots_per_metre = static_cast<int>(std::lround(pixels_per_inch / 0.0254));
  image->setDotsPerMeterX(dots_per_metre);
  image->setDotsPerMeterY(dots_per_metre);
  auto painter = std::make_unique<QPainter>(image.get());
  return std::unique_ptr<TQtMeasureCanvas>(
      new TQtMeasureCanvas(std::move(image), std::move(painter)));
}

// The base class is initialised first, while the parameter still holds the painter; moving the
// pointer afterwards leaves the painter at the same address, so the base's reference stays valid.
TQtMeasureCanvas::TQtMeasureCanvas(std::unique_ptr<QImage> image,
                                   std::unique_ptr<QPainter> painter)
    : TQtCanvas(*painter), image_(std::move(image)), painter_(std::move(painter)) {}

}  // namespace tav
