#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

class QWidget;

namespace tav::test {

// What a window manager reads of a window (WM_TRANSIENT_FOR, _NET_WM_STATE) and writes on the root
// window (_NET_CLIENT_LIST_STACKING), read over an X connection.
class TWindowProperties {
 public:
  TWindowProperties(xcb_connection_t* connection, xcb_window_t window)
      : connection_(connection), window_(window) {}
  explicit TWindowProperties(const QWidget& window);  // over the Qt back end's connection

  // The window it is transient for; XCB_WINDOW_NONE for none.
  xcb_window_t TransientFor() const;
  bool HasState(const char* name) const;
  // A property that lists windows, bottom to top where the list is a stacking order.
  std::vector<xcb_window_t> Windows(const char* name) const;
  bool Has(const char* name) const;  // the property holds 32-bit values, of whatever type

 private:
  std::vector<uint32_t> Property(xcb_atom_t property, xcb_atom_t type) const;

  xcb_connection_t* connection_;
  xcb_window_t window_;
};

xcb_atom_t Atom(xcb_connection_t* connection, const char* name);
// The Qt back end's connection to the X server.
xcb_connection_t* QtConnection();
xcb_window_t XWindow(const QWidget& window);

}  // namespace tav::test
