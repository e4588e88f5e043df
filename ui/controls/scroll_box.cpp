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

}  // namespace tav
