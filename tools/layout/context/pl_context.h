#pragma once

#include <cstdint>
#include <string>

#include "ui/canvas.h"
#include "ui/graphics.h"

namespace tav {

class TPLDocument;
class TPLFont;
class TPLPen;
struct TPLLineStyle;

struct TPLExtent {
  int32_t Width = 0;
  int32_t Height = 0;
  bool operator==(const TPLExtent&) const = default;
};

// A scale as a fraction of device pixels per layout unit.
struct TPLScale {
  int32_t P = 1;
  int32_t Q = 1;
  bool operator==(const TPLScale&) const = default;
};

// Connects a layout document to a canvas: maps layout units to device pixels (a logical
// rectangle shown on a device rectangle, each scale a fraction with a power-of-two
// denominator), keeps the drawing origin while elements draw themselves, offers them the
// drawing primitives, and runs the passes over the document. All arithmetic is integer
// (64 bits inside), except where a scale is derived.
class TPLContext {
 public:
  TPLContext();  // 100 x 100 units on 100 x 100 pixels
  virtual ~TPLContext() = default;
  TPLContext(const TPLContext&) = delete;
  TPLContext& operator=(const TPLContext&) = delete;

  TPLDocument* Document() const { return document_; }
  virtual void SetDocument(TPLDocument* document) { document_ = document; }  // not owned
  TCanvas& Canvas() const;  // raises "TPLContext: no canvas" while it has none
  void SetCanvas(TCanvas* canvas) { canvas_ = canvas; }

  // Measures and arranges the document, then the second pass; remaps first when an area changed.
  virtual void Layout();
  void Draw();  // the page PageIndex

  int32_t PageIndex() const { return page_index_; }
  void SetPageIndex(int32_t index) { page_index_ = index; }
  int32_t PageWidth() const { return page_size_.X; }
  int32_t PageHeight() const { return page_size_.Y; }
  TPoint ScrollOrigin;  // the drawing origin at the start of the later passes

  void SetLogicalArea(TPoint page_size, TPoint origin, TPoint end);
  void SetDeviceArea(TPoint origin, TPoint end);
  // Raises "TPLContext.UpdateMapping: invalid scale", keeping the mapping it had, when an area
  // is empty or a scale is not a finite positive fraction that fits.
  void UpdateMapping();
  TPLScale ScaleXFraction() const { return scale_x_; }
  TPLScale ScaleYFraction() const { return scale_y_; }
  // The fraction p / q (q a power of two up to 2^30) nearest the scale whose relative error
  // is below the tolerance; raises as UpdateMapping does.
  static TPLScale ApproximateScale(double scale, double tolerance);

  int32_t ToDeviceX(int32_t x) const;
  int32_t ToDeviceY(int32_t y) const;
  int32_t ScaleX(int32_t length) const;
  int32_t ScaleY(int32_t length) const;
  int32_t UnscaleX(int32_t pixels) const;
  int32_t UnscaleY(int32_t pixels) const;

  TPoint Origin() const { return origin_; }
  TPoint PushOrigin(int32_t dx, int32_t dy);  // the origin before
  void RestoreOrigin(TPoint saved) { origin_ = saved; }

  // Drawing at layout points relative to the origin.
  void MoveTo(int32_t x, int32_t y);
  void LineTo(int32_t x, int32_t y);
  void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void TextOut(int32_t x, int32_t y, const std::string& text);  // top left corner at the point
  void SelectFont(int32_t index);
  void SelectPen(int32_t index);
  void SetLineStyle(const TPLLineStyle& style);
  int32_t TextWidth(const std::string& text);
  TPLExtent TextExtent(const std::string& text);
  // Clips to the rectangle, its right and bottom edges included, replacing earlier clipping.
  void SetClip(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void ResetClip();

  // The bound document's entries; "List index out of bounds (<index>)" for a bad index.
  TPLFont& GetFont(int32_t index) const;
  TPLPen& GetPen(int32_t index) const;

 private:
  TPLDocument& RequireDocument() const;

  TPLDocument* document_ = nullptr;
  TCanvas* canvas_ = nullptr;
  int32_t page_index_ = 0;
  TPoint page_size_{100, 100};
  TPoint logical_origin_;
  TPoint logical_end_{100, 100};
  TPoint device_origin_;
  TPoint device_end_{100, 100};
  TPoint device_offset_;
  TPoint origin_;
  TPLScale scale_x_;
  TPLScale scale_y_;
  bool mapping_changed_ = false;
};

}  // namespace tav
