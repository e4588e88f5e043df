/*
 * Grabs a window through Qt, fetches the same rectangle from the X server over Qt's own
 * connection, and counts the pixels whose colours agree.
 */
#include "tests/ui/qt/x11/window_picture.h"

#include <QtGui/QImage>
#include <QtWidgets/QWidget>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include "tests/ui/qt/x11/window_properties.h"

namespace tav::test {

double ShownAsPainted(QWidget& window, const QRect& left_out) {
  xcb_connection_t* connection = QtConnection();
  const QImage painted = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> shown(
      xcb_get_image_reply(connection,
                          xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, XWindow(window), 0,
                                        0, static_cast<uint16_t>(painted.width()),
                                        static_cast<uint16_t>(painted.height()), ~0u),
                          nullptr),
      &std::free);
  // The server sends no image for a window that is not viewable or is smaller than the rectangle
  // asked for, which counts as nothing shown.
  if (!shown || shown->depth != 24) return 0;
  const auto* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(shown.get()));
  int compared = 0;
  int same = 0;
  for (int y = 0; y < painted.height(); ++y) {
    for (int x = 0; x < painted.width(); ++x) {
      if (left_out.contains(x, y)) continue;
      ++compared;
      // The mask drops the top byte, which RGB32 fills with 0xFF and a depth of 24 leaves without
      // meaning.
      same += ((pixels[y * painted.width() + x] ^ painted.pixel(x, y)) & 0xFFFFFF) == 0;
    }
  }
  // With everything left out there is nothing to divide by.
  return compared ? static_cast<double>(same) / compared : 0;
}

}  // namespace tav::test
