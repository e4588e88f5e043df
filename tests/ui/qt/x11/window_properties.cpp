/*
 * Reads window properties from the X server and turns Qt widgets into the window ids and
 * connection needed for that. The queries all go through Property, which asks the server anew on
 * each call, so one object can be polled while a window manager changes the window.
 */
#include "tests/ui/qt/x11/window_properties.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tav::test {

// The 0 has the server create a name it does not know yet, so asking for an unused name still
// gives an atom. The call waits for the server's answer.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name),
      nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  free(reply);
  return atom;
}

xcb_connection_t* QtConnection() {
  return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// winId() makes the native window if the widget has none yet.
xcb_window_t XWindow(const QWidget& window) { return static_cast<xcb_window_t>(window.winId()); }

TWindowProperties::TWindowProperties(const QWidget& window)
    : TWindowProperties(QtConnection(), XWindow(window)) {}

xcb_window_t TWindowProperties::TransientFor() const {
  const std::vector<uint32_t> values = Property(XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
  return values.empty() ? xcb_window_t{XCB_WINDOW_NONE} : values.front();
}

bool TWindowProperties::HasState(const char* name) const {
  const std::vector<uint32_t> states = Property(Atom(connection_, "_NET_WM_STATE"), XCB_ATOM_ATOM);
  return std::ranges::find(states, Atom(connection_, name)) != states.end();
}

std::vector<xcb_window_t> TWindowProperties::Windows(const char* name) const {
  return Property(Atom(connection_, name), XCB_ATOM_WINDOW);
}

bool TWindowProperties::Has(const char* name) const {
  return !Property(Atom(connection_, name), XCB_GET_PROPERTY_TYPE_ANY).empty();
}

// Reads at most 1024 32-bit units and leaves the property in place. A missing property, another
// type or another format gives an empty list.
std::vector<uint32_t> TWindowProperties::Property(xcb_atom_t property, xcb_atom_t type) const {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window_, property, type, 0, 1024), nullptr);
  std::vector<uint32_t> values;
  if (reply && reply->format == 32) {
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    // The length is in bytes: 8 bytes are 2 values.
    values.assign(data, data + xcb_get_property_value_length(reply) / 4);
  }
  free(reply);
  return values;
}

}  // namespace tav::test
