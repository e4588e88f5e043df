#pragma once

#include <memory>
#include <string>

#include "tests/ui/qt/x11/virtual_display.h"
#include "tests/ui/qt/x11/window_manager.h"

namespace tav::test {

// An X server of its own (Xvfb) with a window manager (openbox) on it, made the display of the
// windows this process opens, while it lives: a suite's desktop.
class TVirtualDesktop {
 public:
  TVirtualDesktop();
  // "" when windows can be shown on it; else why a test cannot run.
  std::string Missing() const;

 private:
  TVirtualDisplay display_;
  std::unique_ptr<TWindowManager> manager_;
};

}  // namespace tav::test
