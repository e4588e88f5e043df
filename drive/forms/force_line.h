#pragma once

#include "ui/controls/image.h"
#include "ui/controls/label.h"

namespace tav {

class TImageList;
class TWinControl;

// One IO line of the control panel's force panel: its force mask and force value images, its
// label and the image of its actual value, all placed on the panel that owns the line.
class TForceLine {
 public:
  enum TImageSlot { isForceMask, isForceValue, isActualValue };

  TForceLine(TWinControl& panel, TImageList* images);
  TForceLine(const TForceLine&) = delete;
  TForceLine& operator=(const TForceLine&) = delete;

  // ForceMask at left, ForceValue 1 pixel right of it, LeftLabel 5 pixels further and as high as
  // the line's text, ActualValue 95 pixels right of LeftLabel's left edge; all at top.
  void SetPosition(int top, int left, int text_height);
  void SetVisible(bool visible);
  // Drawn again only when the index changes.
  void SetImage(TImageSlot slot, int index) { Image(slot)->SetImageIndex(index); }

  TLabel* LeftLabel;
  TImage* ForceMask;
  TImage* ForceValue;
  TImage* ActualValue;

 private:
  TImage* Image(TImageSlot slot) const;
};

}  // namespace tav
