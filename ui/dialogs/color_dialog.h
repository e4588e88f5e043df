#pragma once

#include "ui/component.h"
#include "ui/graphics.h"

namespace tav {

// The colour dialog as a part of a form: the colour it opens with and, once confirmed, the one
// chosen.
class TColorDialog : public TComponent {
 public:
  explicit TColorDialog(TComponent* owner) : TComponent(owner) {}

  // Through the application's dialog provider; true when a colour was confirmed into Color.
  bool Execute();

  TColor Color = clBlack;
};

}  // namespace tav
