// form_png <form> <file.png> [font scale in percent]: renders a form through the Qt back end to
// a PNG file, on the offscreen platform.
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/form_png/form_png.h"

namespace {

// The window's client area under a title bar with its caption, framed, as a desktop shows it.
QImage Framed(QWidget& window) {
  using tav::form_png::kFrameWidth;
  // The title height takes the place of the frame line at the top, so the frame shows only at the
  // left, right and bottom.
  constexpr int kTitle = tav::form_png::kTitleHeight;
  const QImage client = window.grab().toImage();
  // A client area of 400 x 300 gives an image of 402 x 327: one pixel of frame on both sides, 26
  // of title above and one of frame below.
  QImage image(client.width() + 2 * kFrameWidth, client.height() + kTitle + kFrameWidth,
               QImage::Format_RGB32);
  image.fill(QColor(0x44, 0x4B, 0x57));
  QPainter painter(&image);
  painter.drawImage(kFrameWidth, kTitle, client);
  painter.setPen(Qt::white);
  QFont font = window.font();
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(10, 0, image.width() - 20, kTitle), Qt::AlignVCenter | Qt::AlignLeft,
                   window.windowTitle());
  return image;
}

// Creates the file's folder first, since QImage writes into existing folders only; a bare file
// name has no parent and skips that step.
bool Save(QWidget& window, const std::string& file) {
  const std::filesystem::path path(file);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  if (Framed(window).save(QString::fromStdString(file), "PNG")) return true;
  std::fprintf(stderr, "form_png: cannot write \"%s\"\n", file.c_str());
  return false;
}

int Usage() {
  std::fprintf(stderr, "usage: form_png <form> <file.png> [font scale in percent]\nforms:");
  for (const std::string& name : tav::form_png::FormNames()) {
    std::fprintf(stderr, " %s", name.c_str());
  }
  std::fprintf(stderr, "\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return Usage();
  // Text that is no number reads as 0, which the check below turns into the usage text.
  const int font_scale = argc == 4 ? std::atoi(argv[3]) : 100;
  const std::vector<std::string> names = tav::form_png::FormNames();
  // Checking the name here keeps wrong arguments (exit code 2) apart from a form that did not show
  // or could not be written (exit code 1).
  if (font_scale <= 0 || std::find(names.begin(), names.end(), argv[1]) == names.end()) {
    return Usage();
  }
  const std::string file = argv[2];
  return tav::form_png::ShowForm(argv[1], font_scale,
                                 [&file](QWidget& window) { return Save(window, file); })
             ? 0
             : 1;
}
