#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <cstdint>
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
// Sends the window manager a request about the window, with its first value.
void SendToWindowManager(xcb_connection_t* connection, const char* request, xcb_window_t window,
                         uint32_t first);
// Waits until the window manager has handled what was sent to it on the connection before, and so
// runs; whether it came to.
bool WaitForWindowManager(xcb_connection_t* connection);

}  // namespace tav::test
