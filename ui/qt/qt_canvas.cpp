#include "ui/qt/qt_canvas.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include "ui/image_list.h"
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

QRect ToQRect(const TRect& rect) { return QRect(rect.Left, rect.Top, rect.Width(), rect.Height()); }
}  // namespace

TQtCanvas::TQtCanvas(QPainter& painter) : painter_(painter), base_font_(painter.font()) {}

void TQtCanvas::UsePen() {
  QPen pen(ToQColor(Pen.Color));
  pen.setWidth(Pen.Width);
  pen.setStyle(ToQtPenStyle(Pen.Style));
  painter_.setPen(pen);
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
  if (Brush.Style != bsClear) painter_.fillRect(ToQRect(rect), ToQColor(Brush.Color));
}

void TQtCanvas::Ellipse(const TRect& rect) {
  UsePen();
  UseBrush();
  painter_.drawEllipse(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1);
}

void TQtCanvas::TextOut(int x, int y, const std::string& text) {
  painter_.setFont(ToQFont(Font, base_font_));
  const QString shown = ToQString(text);
  const QFontMetrics metrics(painter_.font());
  // An opaque brush fills behind the text, as the text's own background.
  if (Brush.Style != bsClear) {
    painter_.fillRect(x, y, metrics.horizontalAdvance(shown), metrics.height(),
                      ToQColor(Brush.Color));
  }
  painter_.setPen(ToQColor(Font.Color == clDefault ? clBlack : Font.Color));
  painter_.drawText(x, y + metrics.ascent(), shown);
}

int TQtCanvas::TextWidth(const std::string& text) {
  return QFontMetrics(ToQFont(Font, base_font_)).horizontalAdvance(ToQString(text));
}

int TQtCanvas::TextHeight(const std::string&) {
  return QFontMetrics(ToQFont(Font, base_font_)).height();
}

void TQtCanvas::Draw(int x, int y, const TImageList& images, int index) {
  ImageIcon(&images, index).paint(&painter_, x, y, images.Width(), images.Height());
}

void TQtCanvas::SetClipRect(const TRect& rect) { painter_.setClipRect(ToQRect(rect)); }

void TQtCanvas::ResetClip() { painter_.setClipping(false); }

}  // namespace tav
