#pragma once

#include <QtGui/QFont>

#include "ui/canvas.h"

class QPainter;

namespace tav {

// The canvas on a Qt painter, for one paint of a widget.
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
  void Draw(int x, int y, const TImageList& images, int index) override;
  void SetClipRect(const TRect& rect) override;
  void ResetClip() override;

 private:
  void UsePen();
  void UseBrush();

  QPainter& painter_;
  const QFont base_font_;  // the widget's, which Font changes
};

}  // namespace tav
