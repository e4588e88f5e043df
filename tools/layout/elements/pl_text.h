#pragma once

#include <cstdint>
#include <string>

#include "tools/layout/elements/pl_frame.h"

namespace tav {

// A word or phrase in one document font. Its anchor is a point of its left edge, centre or
// right edge (HorzAnchor 0, 1, 2) and of its top, internal leading, middle, baseline or bottom
// (VertAnchor 0 to 4).
class TPLText : public TPLFrame {
 public:
  TPLText() = default;
  TPLText(int32_t x, int32_t y, std::string text);

  std::string Text;
  int32_t FontIndex = 0;
  uint8_t HorzAnchor = 0;
  uint8_t VertAnchor = 0;

  // Measures itself in its font, then draws itself at its top left corner.
  void Process(TPLPhase phase, TPLContext& context) override;

 private:
  void Measure(TPLContext& context);
  void Draw(TPLContext& context);
};

}  // namespace tav
