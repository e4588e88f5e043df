/*
 * Converts between layout units and device pixels and drives the document's passes with that
 * mapping. Setting an area marks the mapping as stale, and Layout refreshes it before measuring.
 * Draw does not refresh it, so Layout or UpdateMapping must come between an area change and
 * drawing. The drawing primitives add the current origin, scale, and then shift by a fixed device
 * offset. Results beyond 32 bits are held at the nearest limit instead of wrapping.
 */
#include "tools/layout/context/pl_context.h"

#include <cmath>
#include <limits>

#include "runtime/exception.h"
#include "tools/layout/document/pl_document.h"
#include "tools/layout/plot/pl_line_style.h"

namespace tav {

namespace {
constexpr double kScaleTolerance = 0.001;
constexpr int64_t kMaxDenominator = int64_t{1} << 30;

int32_t Narrow(int64_t value) {
  constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
  constexpr int64_t highest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value < lowest ? lowest : value > highest ? highest : value);
}

// The product is formed in 64 bits before the division, which cuts toward zero: 7 * 1 / 2 gives 3
// and -7 * 1 / 2 gives -3.
int32_t Times(int32_t value, int32_t numerator, int32_t denominator) {
  return Narrow(int64_t{value} * numerator / denominator);
}

[[noreturn]] void RaiseInvalidScale() {
  throw Exception("TPLContext.UpdateMapping: invalid scale");
}

TPenStyle ToPenStyle(uint8_t style) {
  switch (style) {
    case 1:
      return psDash;
    case 2:
      return psDot;
    case 5:
      return psClear;
    default:
      return psSolid;
  }
}
}  // namespace

// Derives the mapping from the default areas, giving 1/1 scales and a zero offset.
TPLContext::TPLContext() { UpdateMapping(); }

TCanvas& TPLContext::Canvas() const {
  if (!canvas_) throw Exception("TPLContext: no canvas");
  return *canvas_;
}

TPLDocument& TPLContext::RequireDocument() const {
  if (!document_) throw Exception("TPLContext: no document");
  return *document_;
}

void TPLContext::Layout() {
  if (!document_) return;
  if (mapping_changed_) UpdateMapping();
  document_->Process(phMeasure, *this);
  // The origin is set again before each later pass, so a shift left over from measuring cannot
  // move the arrangement.
  origin_ = ScrollOrigin;
  document_->Process(phArrange, *this);
}

void TPLContext::Draw() {
  if (!document_) return;
  origin_ = ScrollOrigin;
  document_->Process(phDraw, *this);
}

void TPLContext::SetLogicalArea(TPoint page_size, TPoint origin, TPoint end) {
  page_size_ = page_size;
  logical_origin_ = origin;
  logical_end_ = end;
  mapping_changed_ = true;
}

void TPLContext::SetDeviceArea(TPoint origin, TPoint end) {
  device_origin_ = origin;
  device_end_ = end;
  mapping_changed_ = true;
}

// Doubles q until the rounded p / q is close enough or q reaches its limit. For 0.75, q = 1 and q
// = 2 both give 1, which is a third too large, and q = 4 gives exactly 3/4.
TPLScale TPLContext::ApproximateScale(double scale, double tolerance) {
  // An empty logical side divides by zero and arrives here as infinity or NaN.
  if (!std::isfinite(scale)) RaiseInvalidScale();
  int64_t q = 1;
  double p = std::nearbyint(scale);
  if (scale > 0) {
    while (std::abs(p / q - scale) / scale >= tolerance && q < kMaxDenominator) {
      q *= 2;
      p = std::nearbyint(scale * q);
    }
  }
  // A zero numerator is refused because UnscaleX and UnscaleY divide by P.
  if (p == 0 || std::abs(p) > std::numeric_limits<int32_t>::max()) RaiseInvalidScale();
  return {static_cast<int32_t>(p), static_cast<int32_t>(q)};
}

void TPLContext::UpdateMapping() {
  auto scale = [](int32_t device_from, int32_t device_to, int32_t logical_from,
                  int32_t logical_to) {
    return ApproximateScale(static_cast<double>(int64_t{device_to} - device_from) /
                                static_cast<double>(int64_t{logical_to} - logical_from),
                            kScaleTolerance);
  };
  // Both scales are worked out before either is stored, so an exception on the second leaves the
  // old mapping whole.
  const TPLScale x = scale(device_origin_.X, device_end_.X, logical_origin_.X, logical_end_.X);
  const TPLScale y = scale(device_origin_.Y, device_end_.Y, logical_origin_.Y, logical_end_.Y);
  scale_x_ = x;
  scale_y_ = y;
  // ScaleX and ScaleY use the scales just stored, so this must follow them. The offset puts the
  // logical origin on the device origin: with logical origin 10, scale 2/1 and device origin 5 it
  // is -20 + 5 = -15, and point 10 lands on 20 - 15 = 5.
  device_offset_ = {Narrow(int64_t{ScaleX(Narrow(-int64_t{logical_origin_.X}))} + device_origin_.X),
                    Narrow(int64_t{ScaleY(Narrow(-int64_t{logical_origin_.Y}))} + device_origin_.Y)};
  mapping_changed_ = false;
}

int32_t TPLContext::ToDeviceX(int32_t x) const {
  return Narrow((int64_t{x} + origin_.X) * scale_x_.P / scale_x_.Q + device_offset_.X);
}

int32_t TPLContext::ToDeviceY(int32_t y) const {
  return Narrow((int64_t{y} + origin_.Y) * scale_y_.P / scale_y_.Q + device_offset_.Y);
}

// Lengths take no origin or offset, unlike points.
int32_t TPLContext::ScaleX(int32_t length) const { return Times(length, scale_x_.P, scale_x_.Q); }
int32_t TPLContext::ScaleY(int32_t length) const { return Times(length, scale_y_.P, scale_y_.Q); }
// Swaps the fraction, but both directions cut off remainders. At 3/4, length 5 becomes 3 pixels,
// which turn back into 4 units.
int32_t TPLContext::UnscaleX(int32_t pixels) const {
  return Times(pixels, scale_x_.Q, scale_x_.P);
}
int32_t TPLContext::UnscaleY(int32_t pixels) const {
  return Times(pixels, scale_y_.Q, scale_y_.P);
}

// Shifts add up when nested. The caller keeps the returned origin and hands it to RestoreOrigin.
TPoint TPLContext::PushOrigin(int32_t dx, int32_t dy) {
  const TPoint saved = origin_;
  origin_ = {Narrow(int64_t{origin_.X} + dx), Narrow(int64_t{origin_.Y} + dy)};
  return saved;
}

void TPLContext::MoveTo(int32_t x, int32_t y) { Canvas().MoveTo(ToDeviceX(x), ToDeviceY(y)); }

void TPLContext::LineTo(int32_t x, int32_t y) { Canvas().LineTo(ToDeviceX(x), ToDeviceY(y)); }

void TPLContext::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Canvas().Rectangle({ToDeviceX(x1), ToDeviceY(y1), ToDeviceX(x2), ToDeviceY(y2)});
}

void TPLContext::TextOut(int32_t x, int32_t y, const std::string& text) {
  Canvas().TextOut(ToDeviceX(x), ToDeviceY(y), text);
}

void TPLContext::SelectFont(int32_t index) { Canvas().Font = GetFont(index).PlatformFont(); }

void TPLContext::SelectPen(int32_t index) { Canvas().Pen = GetPen(index).PlatformPen(); }

void TPLContext::SetLineStyle(const TPLLineStyle& style) {
  // Replaces the whole pen. The width follows the horizontal scale for lines in either direction.
  Canvas().Pen = {style.Color, ScaleX(style.Width), ToPenStyle(style.PenStyle),
                  style.PenMode == kPenModeXor ? pmXor : pmCopy};
}

int32_t TPLContext::TextWidth(const std::string& text) {
  return UnscaleX(Canvas().TextWidth(text));
}

TPLExtent TPLContext::TextExtent(const std::string& text) {
  TCanvas& canvas = Canvas();
  return {UnscaleX(canvas.TextWidth(text)), UnscaleY(canvas.TextHeight(text))};
}

void TPLContext::SetClip(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // The extra pixel is added after conversion, so it is one device pixel at any scale.
  Canvas().SetClipRect({ToDeviceX(x1), ToDeviceY(y1), Narrow(int64_t{ToDeviceX(x2)} + 1),
                        Narrow(int64_t{ToDeviceY(y2)} + 1)});
}

void TPLContext::ResetClip() { Canvas().ResetClip(); }

TPLFont& TPLContext::GetFont(int32_t index) const { return RequireDocument().GetFont(index); }

TPLPen& TPLContext::GetPen(int32_t index) const { return RequireDocument().GetPen(index); }

}  // namespace tav
