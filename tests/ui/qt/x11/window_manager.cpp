#include "tests/ui/qt/x11/window_manager.h"

#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "tests/ui/qt/x11/quiet_child.h"
#include "tests/ui/qt/x11/window_properties.h"

namespace tav::test {

bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

xcb_window_t RootWindow(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

TWindowManager::TWindowManager() {
  manager_ = StartQuietly({"openbox", "--sm-disable"});
  if (manager_ <= 0) return;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (!xcb_connection_has_error(connection)) {
    // It names itself on the root window once it manages the screen.
    const TWindowProperties root(connection, RootWindow(connection));
    bool ended = false;
    running_ = WaitUntil([&] {
      ended = waitpid(manager_, nullptr, WNOHANG) != 0;
      return ended || root.Has("_NET_SUPPORTING_WM_CHECK");
    }) && !ended;
    if (ended) manager_ = -1;  // nothing left to end
  }
  xcb_disconnect(connection);
}

TWindowManager::~TWindowManager() { EndChild(manager_); }

}  // namespace tav::test
