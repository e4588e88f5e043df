#include "tests/ui/qt/x11/virtual_display.h"

#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <string>

#include "tests/ui/qt/x11/quiet_child.h"

namespace tav::test {

namespace {

// Long enough for a server to start on a machine as busy as it gets.
constexpr int kStartTimeoutMs = 60000;

// The display number the server writes to the pipe once it accepts clients, or "" when it ends
// or says nothing in time.
std::string ReadDisplayNumber(int pipe) {
  std::string number;
  for (;;) {
    pollfd ready{pipe, POLLIN, 0};
    if (poll(&ready, 1, kStartTimeoutMs) != 1) return "";
    char c;
    if (read(pipe, &c, 1) != 1) return "";
    if (c == '\n') return number;
    number += c;
  }
}

}  // namespace

TVirtualDisplay::TVirtualDisplay() {
  std::array<int, 2> pipe_ends{};
  if (pipe(pipe_ends.data()) != 0) return;
  // Without -noreset the server starts afresh whenever its last client goes, and refuses the next
  // test's connection meanwhile.
  server_ = StartQuietly({"Xvfb", "-displayfd", std::to_string(pipe_ends[1]), "-screen", "0",
                          "1600x1000x24", "-nolisten", "tcp", "-noreset"},
                         pipe_ends[0]);
  close(pipe_ends[1]);
  const std::string number = server_ > 0 ? ReadDisplayNumber(pipe_ends[0]) : "";
  close(pipe_ends[0]);
  if (!number.empty()) name_ = ":" + number;
}

TVirtualDisplay::~TVirtualDisplay() { EndChild(server_); }

void TVirtualDisplay::Use() const {
  setenv("DISPLAY", name_.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  // No session bus: the desktop's, where the tests run in one, is not this display's, and without
  // one the bus library would try to start one for the display.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace tav::test
