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

// How far right and down the children of an aligned control reach that are placed by
// coordinates, with its frame: beyond its own size where they lie outside it. Its aligned
// children follow its size, and so do not hold it at the size they were given before.
std::pair<int, int> Reach(const TControl& control) {
  const auto* container = dynamic_cast<const TWinControl*>(&control);
  if (!container) return {0, 0};
  int right = 0;
  int bottom = 0;
  for (int i = 0; i < container->ControlCount(); ++i) {
    const TControl& child = *container->Controls(i);
    if (!child.Visible() || child.Align() != alNone) continue;
    right = std::max(right, child.BoundsRect().Right);
    bottom = std::max(bottom, child.BoundsRect().Bottom);
  }
  const TRect area = container->ClientRect();
  return {right + control.Width() - area.Right, bottom + control.Height() - area.Bottom};
}

}  // namespace

TRect TScrollBox::ClientRect() const {
  int needed_width = 0;
  int needed_height = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl& control = *Controls(i);
    if (!control.Visible()) continue;
    const TAlign align = control.Align();
    const auto [right, bottom] = Reach(control);
    if (align == alTop || align == alBottom || align == alClient) {
      needed_width = std::max({needed_width, control.NeededWidth(), right});
    }
    if (align == alLeft || align == alRight || align == alClient) {
      needed_height = std::max({needed_height, control.NeededHeight(), bottom});
    }
  }
  const auto* peer = dynamic_cast<const TScrollBoxPeer*>(Peer());
  const int bar = peer ? peer->ScrollBarWidth() : 0;
  bool across = needed_width > Width();
  const bool down = needed_height > Height() - (across ? bar : 0);
  across = needed_width > Width() - (down ? bar : 0);
  return {0, 0, std::max(Width() - (down ? bar : 0), needed_width),
          std::max(Height() - (across ? bar : 0), needed_height)};
}

}  // namespace tav
