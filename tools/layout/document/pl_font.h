#pragma once

#include <cstdint>
#include <string>

#include "tools/layout/elements/pl_object.h"
#include "ui/graphics.h"

namespace tav {

// A font of a document: a face, a style (bold, italic, underline bits) and a character height
// in layout units; its colour is black unless set. Measuring sizes it for the context's device
// and takes its metrics, in layout units.
class TPLFont : public TPLObject {
 public:
  TPLFont(const std::string& name, int32_t size, uint8_t style);

  int32_t Index = 0;  // its position in the document's list
  int32_t Size;

  const TFont& PlatformFont() const { return font_; }
  TColor Color() const { return font_.Color; }
  void SetColor(TColor color) { font_.Color = color; }
  uint8_t Style() const { return font_.Style; }
  void SetStyle(uint8_t style) { font_.Style = style; }

  int32_t GetHeight() const { return height_; }
  int32_t GetAscent() const { return ascent_; }
  int32_t GetInternalLeading() const { return internal_leading_; }
  int32_t GetMiddle() const { return ascent_ / 2 + internal_leading_; }
  int32_t GetSpaceWidth() const { return space_width_; }

  void Process(TPLPhase phase, TPLContext& context) override;

 private:
  TFont font_;
  int32_t height_ = 0;
  int32_t ascent_ = 0;
  int32_t internal_leading_ = 0;
  int32_t space_width_ = 0;
};

}  // namespace tav
