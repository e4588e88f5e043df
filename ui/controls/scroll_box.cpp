#include "ui/controls/scroll_box.h"

#include <algorithm>

namespace tav {

int TScrollBox::ContentWidth() const {
  int width = 0;
  for (int i = 0; i < ControlCount(); ++i) width = std::max(width, Controls(i)->BoundsRect().Right);
  return width;
}

int TScrollBox::ContentHeight() const {
  int height = 0;
  for (int i = 0; i < ControlCount(); ++i)
    height = std::max(height, Controls(i)->BoundsRect().Bottom);
  return height;
}

TRect TScrollBox::ClientRect() const {
  int width = Width();
  int height = Height();
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl& control = *Controls(i);
    if (!control.Visible()) continue;
    const TAlign align = control.Align();
    if (align == alTop || align == alBottom || align == alClient) {
      width = std::max(width, control.NeededWidth());
    }
    if (align == alLeft || align == alRight || align == alClient) {
      height = std::max(height, control.NeededHeight());
    }
  }
  return {0, 0, width, height};
}

}  // namespace tav
