#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <functional>

namespace tav::test {

// A window manager (openbox) on the display that DISPLAY names, while it lives.
class TWindowManager {
 public:
  TWindowManager();  // Running() tells whether it manages the display's windows
  ~TWindowManager();
  TWindowManager(const TWindowManager&) = delete;
  TWindowManager& operator=(const TWindowManager&) = delete;

  bool Running() const { return running_; }

 private:
  pid_t manager_ = -1;
  bool running_ = false;
};

// Waits, with a bound generous enough for a machine as busy as it gets, until done(); whether it
// came.
bool WaitUntil(const std::function<bool()>& done);

xcb_window_t RootWindow(xcb_connection_t* connection);

}  // namespace tav::test
