#include "ui/qt/qt_window_owner.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QWidget>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace tav {

namespace {

xcb_connection_t* X11Connection() {
  const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

template <typename Reply>
using TReply = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const TReply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection,
                            xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name),
                            nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The window's _NET_WM_STATE, which the window manager reads when the window maps.
std::vector<xcb_atom_t> NetWmState(xcb_connection_t* connection, xcb_window_t window,
                                   xcb_atom_t state) {
  const TReply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 64),
                             nullptr),
      &std::free);
  if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32) return {};
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  return {atoms, atoms + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t)};
}

// On X11 the task bar leaves out a window whose state holds _NET_WM_STATE_SKIP_TASKBAR. Qt
// merges its own states into what the window holds when it maps.
void ShowInTaskBar(QWidget& window, bool shown) {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
  const xcb_atom_t skip = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
  std::vector<xcb_atom_t> atoms = NetWmState(connection, id, state);
  std::erase(atoms, skip);
  if (!shown) atoms.push_back(skip);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                      static_cast<uint32_t>(atoms.size()), atoms.data());
  xcb_flush(connection);
}

}  // namespace

void SetWindowOwner(QWidget& window, const QWidget* owner) {
  QWindow* parent = owner ? owner->window()->windowHandle() : nullptr;
  // The desktop keeps only a dialog above the window it belongs to; the title bar's buttons stay
  // as they are.
  const Qt::WindowType type = parent ? Qt::Dialog : Qt::Window;
  if (window.windowType() != type) {
    window.setWindowFlags((window.windowFlags() & ~Qt::WindowType_Mask) | Qt::CustomizeWindowHint |
                          type);
  }
  window.winId();  // the window exists from here on
  window.windowHandle()->setTransientParent(parent);
  ShowInTaskBar(window, !parent);
}

}  // namespace tav
