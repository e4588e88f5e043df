#pragma once

#include <cstdint>

#include "ui/graphics.h"

namespace tav {

// The pen modes a line style names by number: painted over, or inverting what lies under it.
constexpr uint8_t kPenModeCopy = 4;
constexpr uint8_t kPenModeXor = 14;

// How a line is drawn: its width in layout units (0 the thinnest the device has), its colour,
// its pen style (0 solid, 1 dashed, 2 dotted, 5 none) and its pen mode.
struct TPLLineStyle {
  int32_t Width = 0;
  TColor Color = clBlack;
  uint8_t PenStyle = 0;
  uint8_t PenMode = kPenModeCopy;
};

}  // namespace tav
