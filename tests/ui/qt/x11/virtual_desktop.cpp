/*
 * Makes the display current before starting the manager; without a display manager_ stays null, so
 * Missing() checks the display first.
 */
#include "tests/ui/qt/x11/virtual_desktop.h"

namespace tav::test {

TVirtualDesktop::TVirtualDesktop() {
  if (!display_.Running()) return;
  display_.Use();
  manager_ = std::make_unique<TWindowManager>();
}

std::string TVirtualDesktop::Missing() const {
  if (!display_.Running()) return "no X server (Xvfb) to show windows on";
  if (!manager_->Running()) return "no window manager (openbox) on the X server";
  display_.Use();
  return "";
}

}  // namespace tav::test
