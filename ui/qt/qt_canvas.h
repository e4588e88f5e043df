#pragma once

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <memory>

#include "ui/canvas.h"

namespace tav {

// The canvas on a Qt painter: one paint of a widget, or a printer's job. Text is measured as
// the painter's device shows it.
class TQtCanvas : public TCanvas {
 public:
  explicit TQtCanvas(QPainter& painter);

  void Line(int x1, int y1, int x2, int y2) override;
  void Rectangle(const TRect& rect) override;
  void FillRect(const TRect& rect) override;
  void Ellipse(const TRect& rect) override;
  void TextOut(int x, int y, const std::string& text) override;
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;
  TTextMetric TextMetrics() override;
  int PixelsPerInchY() override;
  void Draw(int x, int y, const TImageList& images, int index) override;
  void DrawPicture(int x, int y, const TPicture& picture) override;
  void StretchDraw(const TRect& rect, const TPicture& picture) override;
  void SetClipRect(const TRect& rect) override;
  void ResetClip() override;
  void DrawFocusRect(const TRect& rect) override;

 private:
  void UsePen();
  void UseBrush();
  QFontMetrics Metrics() const;

  QPainter& painter_;
  const QFont base_font_;  // the widget's, which Font changes
};

// A canvas that draws on nothing that shows and measures text as a device of the resolution
// does: the screen, or a printer outside its jobs.
class TQtMeasureCanvas : public TQtCanvas {
 public:
  static std::unique_ptr<TQtMeasureCanvas> Create(int pixels_per_inch);

 private:
  TQtMeasureCanvas(std::unique_ptr<QImage> image, std::unique_ptr<QPainter> painter);

  std::unique_ptr<QImage> image_;
  std::unique_ptr<QPainter> painter_;  // ends before its image goes
};

}  // namespace tav
