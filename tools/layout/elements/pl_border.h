#pragma once

#include <cstdint>

#include "tools/layout/elements/pl_object.h"

namespace tav {

// The frame of a box: the inner spaces between its edge and its content, and the document pens
// of its four lines (0 or less: no line). Several boxes may share one.
class TPLBorder : public TPLObject {
 public:
  int32_t LeftSpace = 0;
  int32_t RightSpace = 0;
  int32_t TopSpace = 0;
  int32_t BottomSpace = 0;
  int32_t LeftPen = 0;
  int32_t RightPen = 0;
  int32_t TopPen = 0;
  int32_t BottomPen = 0;

  void SetLines(int32_t left_pen, int32_t right_pen, int32_t top_pen, int32_t bottom_pen) {
    LeftPen = left_pen;
    RightPen = right_pen;
    TopPen = top_pen;
    BottomPen = bottom_pen;
  }

  void Process(TPLPhase, TPLContext&) override {}
};

}  // namespace tav
