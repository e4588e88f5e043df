#include "tests/ui/qt/x11/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>

extern char** environ;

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
  const std::string fd = std::to_string(pipe_ends[1]);
  // Without -noreset the server starts afresh whenever its last client goes, and refuses the next
  // test's connection meanwhile.
  std::array<const char*, 10> arguments{
      "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
      "-noreset", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawnp(&server_, "Xvfb", &actions, nullptr,
                                   const_cast<char* const*>(arguments.data()), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  if (spawned != 0) server_ = -1;
  const std::string number = server_ > 0 ? ReadDisplayNumber(pipe_ends[0]) : "";
  close(pipe_ends[0]);
  if (!number.empty()) name_ = ":" + number;
}

TVirtualDisplay::~TVirtualDisplay() {
  if (server_ <= 0) return;
  kill(server_, SIGTERM);
  waitpid(server_, nullptr, 0);
}

}  // namespace tav::test
