#include "ui/qt/qt_screen_colormap.h"

#include <QtCore/QEvent>
#include <QtCore/QVariant>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QWidget>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace tav {

namespace {

// The X window whose colormap was looked at, so that a menu shown again costs no round trip.
constexpr char kColormapWindow[] = "tavColormapWindow";

// Only a window of the screen's own visual may take the screen's colormap.
void UseScreenColormap(QWidget& window) {
  const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  if (window.property(kColormapWindow).toUInt() == id) return;
  window.setProperty(kColormapWindow, id);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id),
                                      nullptr),
      &std::free);
  if (!attributes || attributes->visual != screen->root_visual ||
      attributes->colormap == screen->default_colormap) {
    return;
  }
  const uint32_t colormap = screen->default_colormap;
  xcb_change_window_attributes(connection, id, XCB_CW_COLORMAP, &colormap);
}

}  // namespace

bool TScreenColormap::eventFilter(QObject* watched, QEvent* event) {
  // A window's show event comes after its X window is made and before it maps.
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto& widget = static_cast<QWidget&>(*watched);
    if (widget.isWindow()) UseScreenColormap(widget);
  }
  return false;
}

}  // namespace tav
