#include "ui/controls/scroll_box.h"

#include <algorithm>
#include <utility>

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

namespace {

// How far right and down the children of an aligned control reach, as placed, with its frame:
// beyond its own size where they lie outside it.
std::pair<int, int> Reach(const TControl& control) {
  const auto* container = dynamic_cast<const TWinControl*>(&control);
  if (!container) return {0, 0};
  int right = 0;
  int bottom = 0;
  for (int i = 0; i < container->ControlCount(); ++i) {
    const TControl& child = *container->Controls(i);
    if (!child.Visible()) continue;
    right = std::max(right, child.BoundsRect().Right);
    bottom = std::max(bottom, child.BoundsRect().Bottom);
  }
  const TRect area = container->ClientRect();
  return {right + control.Width() - area.Right, bottom + control.Height() - area.Bottom};
}

}  // namespace

TRect TScrollBox::ClientRect() const {
  int width = Width();
  int height = Height();
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl& control = *Controls(i);
    if (!control.Visible()) continue;
    const TAlign align = control.Align();
    const auto [right, bottom] = Reach(control);
    if (align == alTop || align == alBottom || align == alClient) {
      width = std::max({width, control.NeededWidth(), right});
    }
    if (align == alLeft || align == alRight || align == alClient) {
      height = std::max({height, control.NeededHeight(), bottom});
    }
  }
  return {0, 0, width, height};
}

}  // namespace tav
