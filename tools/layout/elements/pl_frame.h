#pragma once

#include <cstdint>

#include "tools/layout/elements/pl_object.h"

namespace tav {

// A rectangle in layout units, relative to the inner origin of the box that holds it, with the
// anchor point by which a line places it (Left + AnchorX, Top + AnchorY), the part above its
// baseline and the blank it owes to what follows it on a line.
class TPLFrame : public TPLObject {
 public:
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t AnchorX = 0;
  int32_t AnchorY = 0;
  int32_t Ascent = 0;
  int32_t SpaceAfter = 0;

  int32_t GetAnchorX() const { return Left + AnchorX; }
  void SetAnchorX(int32_t x) { Left = x - AnchorX; }
  void SetAnchorY(int32_t y) { Top = y - AnchorY; }

  TFlowRole FlowRole() const override { return frFrame; }
};

}  // namespace tav
