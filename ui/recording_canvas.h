#pragma once

#include <string>
#include <vector>

#include "ui/canvas.h"

namespace tav {

// The null back end's canvas: keeps what is drawn on it, in pixels, with the font and pen it
// was drawn in, so that tests read a drawing back. Its fonts follow a fixed model, so that
// tests work out positions by hand: a font of h pixels, h = round(points x PixelsPerInchY / 72)
// (a size of 0 counts as 8 points), has every character round(0.5 h) wide, an ascent of
// round(0.8 h) and an internal leading of round(0.1 h).
class TRecordingCanvas : public TCanvas {
 public:
  enum TKind { rkLine, rkText, rkRectangle, rkFillRect, rkEllipse, rkImage, rkPicture, rkClip,
               rkResetClip, rkFocusRect };
  // A line runs from (Rect.Left, Rect.Top) to (Rect.Right, Rect.Bottom); text and images stand
  // at (Rect.Left, Rect.Top), a text's Rect spanning its extent, a stretched picture's the area it
  // fills; an image's Text is its index, a picture's its file.
  struct TRecord {
    TKind Kind;
    TRect Rect;
    std::string Text;
    TFont Font;
    TPen Pen;
  };

  explicit TRecordingCanvas(int pixels_per_inch = 96) : pixels_per_inch_(pixels_per_inch) {}

  void Line(int x1, int y1, int x2, int y2) override;
  void Rectangle(const TRect& rect) override { Record(rkRectangle, rect); }
  void FillRect(const TRect& rect) override { Record(rkFillRect, rect); }
  void Ellipse(const TRect& rect) override { Record(rkEllipse, rect); }
  void TextOut(int x, int y, const std::string& text) override;
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string&) override { return FontHeight(); }
  TTextMetric TextMetrics() override;
  int PixelsPerInchY() override { return pixels_per_inch_; }
  void Draw(int x, int y, const TImageList& images, int index) override;
  void DrawPicture(int x, int y, const TPicture& picture) override;
  void StretchDraw(const TRect& rect, const TPicture& picture) override;
  void SetClipRect(const TRect& rect) override { Record(rkClip, rect); }
  void ResetClip() override { Record(rkResetClip, {}); }
  void DrawFocusRect(const TRect& rect) override { Record(rkFocusRect, rect); }

  void SetPixelsPerInchY(int pixels_per_inch) { pixels_per_inch_ = pixels_per_inch; }
  const std::vector<TRecord>& Records() const { return records_; }
  void Clear() { records_.clear(); }

 private:
  void Record(TKind kind, const TRect& rect, std::string text = {});
  int FontHeight() const;

  int pixels_per_inch_;
  std::vector<TRecord> records_;
};

}  // namespace tav
