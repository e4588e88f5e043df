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

void SendToWindowManager(xcb_connection_t* connection, const char* request, xcb_window_t window,
                         uint32_t first) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = Atom(connection, request);
  event.data.data32[0] = first;
  xcb_send_event(connection, 0, RootWindow(connection),
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(connection);
}

bool WaitForWindowManager(xcb_connection_t* connection) {
  // It answers a request for a window's frame extents in turn with what came before. A request
  // sent while it starts may go unheard, so it goes again until answered.
  const xcb_window_t probe = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, RootWindow(connection), 0, 0, 10, 10,
                    0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
  const TWindowProperties properties(connection, probe);
  const bool answered = WaitUntil([&] {
    SendToWindowManager(connection, "_NET_REQUEST_FRAME_EXTENTS", probe, 0);
    return properties.Has("_NET_FRAME_EXTENTS");
  });
  xcb_destroy_window(connection, probe);
  xcb_flush(connection);
  return answered;
}

TWindowManager::TWindowManager() {
  manager_ = StartQuietly({"openbox", "--sm-disable"});
  if (manager_ <= 0) return;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  // Windows shown before it runs would be taken over as it starts, which it does not do reliably.
  running_ = !xcb_connection_has_error(connection) && WaitForWindowManager(connection);
  if (!running_ && waitpid(manager_, nullptr, WNOHANG) != 0) manager_ = -1;  // nothing to end
  xcb_disconnect(connection);
}

TWindowManager::~TWindowManager() { EndChild(manager_); }

}  // namespace tav::test
