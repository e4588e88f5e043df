// bare_qt_window: a Qt program that shows one empty window and ends once it shows, printing the
// monotonic clock's time of that moment in nanoseconds, as window_probe does for the program.
#include <time.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(900, 600);
  window.setWindowTitle("bare");
  window.show();
  QCoreApplication::processEvents();
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  return 0;
}
