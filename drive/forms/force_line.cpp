/*
 * Builds and drives one row of the IO panel: two force images, a label and an image for the actual
 * value, all placed on the same parent. SetPosition lays the row out, SetVisible switches it as a
 * whole, and Image maps a slot to its control.
 */
#include "drive/forms/force_line.h"

#include <algorithm>

#include "device/model/program_images.h"
#include "ui/win_control.h"

namespace tav {

namespace {
// The label's designed width: a longer caption grows it and moves the actual value aside.
constexpr int kLabelWidth = 30;
}  // namespace

TForceLine::TForceLine(TWinControl& panel, TImageList* images) {
  const auto make_image = [&] {
    auto* image = new TImage(&panel);
    image->SetImages(images);
    image->SetParent(&panel);
    return image;
  };
  ForceMask = make_image();
  ForceValue = make_image();
  LeftLabel = new TLabel(&panel);
  LeftLabel->SetWidth(kLabelWidth);
  LeftLabel->SetParent(&panel);
  ActualValue = make_image();
  SetImage(isActualValue, piNotForceable);
}

void TForceLine::SetPosition(int top, int left, int text_height) {
  // A 20-high text puts the 16-pixel images 2 below `top`; for texts under 16 the max keeps them
  // at `top`.
  const int image_top = top + std::max(0, text_height - 16) / 2;  // beside the text's middle
  ForceMask->SetBounds(left, image_top, 16, 16);
  ForceValue->SetBounds(left + 17, image_top, 16, 16);
  LeftLabel->SetBounds(left + 38, top, kLabelWidth, text_height);
  // Measured from the label's left edge, so the image lands at left + 133.
  ActualValue->SetBounds(LeftLabel->Left() + 95, image_top, 16, 16);
}

void TForceLine::SetVisible(bool visible) {
  ForceMask->SetVisible(visible);
  ForceValue->SetVisible(visible);
  LeftLabel->SetVisible(visible);
  ActualValue->SetVisible(visible);
}

TImage* TForceLine::Image(TImageSlot slot) const {
  switch (slot) {
    case isForceMask:
      return ForceMask;
    case isForceValue:
      return ForceValue;
    case isActualValue:
      break;
  }
  return ActualValue;
}

}  // namespace tav
