#pragma once

#include "ui/controls/paint_box.h"

namespace tav {

// A dotted line along the middle of its bounds: vertical when it is taller than wide, else
// horizontal.
class TDottedLine : public TPaintBox {
 public:
  explicit TDottedLine(TComponent* owner);

  TColor LineColor = clGray;

  void UserPaint(TCanvas& canvas) override;
};

}  // namespace tav
