/*
 * Turns drawing calls into records instead of pixels and measures text by arithmetic alone.
 * FontHeight is the root of the measures: widths, extents and metrics follow from it, and so from
 * the Font set at the time of the call.
 */
#include "ui/recording_canvas.h"

#include <cmath>
#include <utility>

#include "ui/picture.h"

namespace tav {

namespace {
constexpr int kDesktopPoints = 8;

int Round(double value) { return static_cast<int>(std::lround(value)); }
}  // namespace

int TRecordingCanvas::FontHeight() const {
  const int points = Font.Size > 0 ? Font.Size : kDesktopPoints;
  // 10 points at 96 pixels per inch are 13.33, so 13; a character is then 7 wide, as 6.5 rounds
  // up.
  return Round(points * static_cast<double>(pixels_per_inch_) / 72);
}

void TRecordingCanvas::Record(TKind kind, const TRect& rect, std::string text) {
  records_.push_back({kind, rect, std::move(text), Font, Pen});
}

void TRecordingCanvas::Line(int x1, int y1, int x2, int y2) { Record(rkLine, {x1, y1, x2, y2}); }

void TRecordingCanvas::TextOut(int x, int y, const std::string& text) {
  Record(rkText, {x, y, x + TextWidth(text), y + FontHeight()}, text);
}

int TRecordingCanvas::TextWidth(const std::string& text) {
  // Counts bytes, so a UTF-8 character of two bytes takes two widths.
  return static_cast<int>(text.size()) * Round(0.5 * FontHeight());
}

TTextMetric TRecordingCanvas::TextMetrics() {
  const int height = FontHeight();
  return {height, Round(0.8 * height), Round(0.1 * height)};
}

void TRecordingCanvas::Draw(int x, int y, const TImageList&, int index) {
  Record(rkImage, {x, y, x, y}, std::to_string(index));
}

void TRecordingCanvas::DrawPicture(int x, int y, const TPicture& picture) {
  Record(rkPicture, {x, y, x, y}, picture.File());
}

void TRecordingCanvas::StretchDraw(const TRect& rect, const TPicture& picture) {
  Record(rkPicture, rect, picture.File());
}

}  // namespace tav
