#pragma once

#include <string>

#include "ui/graphics.h"

namespace tav {

class TImageList;
class TPicture;

// The measures of the canvas's font, in pixels: the line height, the part above the baseline,
// and the room for accents at the top of the height.
struct TTextMetric {
  int Height = 0;
  int Ascent = 0;
  int InternalLeading = 0;
  bool operator==(const TTextMetric&) const = default;
};

// Where custom controls paint: lines in the pen, areas in the brush, text in the font, all
// in pixels from the control's top left corner.
class TCanvas {
 public:
  virtual ~TCanvas() = default;

  TFont Font;
  TPen Pen;
  TBrush Brush;

  void MoveTo(int x, int y) { pen_pos_ = {x, y}; }
  void LineTo(int x, int y);  // from the pen position, which moves there
  TPoint PenPos() const { return pen_pos_; }

  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  virtual void Rectangle(const TRect& rect) = 0;  // outlined in the pen, filled in the brush
  virtual void FillRect(const TRect& rect) = 0;   // in the brush only
  virtual void Ellipse(const TRect& rect) = 0;
  virtual void TextOut(int x, int y, const std::string& text) = 0;  // top left at x, y
  virtual int TextWidth(const std::string& text) = 0;
  virtual int TextHeight(const std::string& text) = 0;
  virtual TTextMetric TextMetrics() = 0;
  // The device's resolution, which turns a font's points into pixels.
  virtual int PixelsPerInchY() = 0;
  virtual void Draw(int x, int y, const TImageList& images, int index) = 0;
  // The picture at its own size, its top left corner at x, y; one that the back end cannot decode
  // draws nothing.
  virtual void DrawPicture(int x, int y, const TPicture& picture) = 0;
  // The picture scaled to fill the rectangle.
  virtual void StretchDraw(const TRect& rect, const TPicture& picture) = 0;
  virtual void SetClipRect(const TRect& rect) = 0;  // nothing is painted outside it
  virtual void ResetClip() = 0;
  // The dotted frame that marks a focused area; drawn twice at one place, it is gone.
  virtual void DrawFocusRect(const TRect& rect) = 0;

 private:
  TPoint pen_pos_;
};

}  // namespace tav
