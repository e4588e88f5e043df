#pragma once

#include <cstdint>

#include "tools/layout/elements/pl_object.h"
#include "ui/graphics.h"

namespace tav {

// A solid black pen of a document, its width in layout units; measuring sizes it for the device.
class TPLPen : public TPLObject {
 public:
  explicit TPLPen(int32_t width) : Width(width) {}

  int32_t Index = 0;  // its position in the document's list
  int32_t Width;

  const TPen& PlatformPen() const { return pen_; }

  void Process(TPLPhase phase, TPLContext& context) override;

 private:
  TPen pen_;
};

}  // namespace tav
