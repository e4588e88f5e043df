#include "tests/sim/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/exception.h"

namespace tav::sim {

PseudoTerminal::PseudoTerminal() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  char name[128];
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
      ptsname_r(master_, name, sizeof name) != 0) {
    const int error = errno;
    Hangup();
    throw Exception(std::string("PseudoTerminal: ") + strerror(error));
  }
  slave_path_ = name;
  slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios settings{};
  if (slave_ < 0 || tcgetattr(slave_, &settings) != 0) {
    const int error = errno;
    Hangup();
    throw Exception(std::string("PseudoTerminal: ") + strerror(error));
  }
  cfmakeraw(&settings);
  tcsetattr(slave_, TCSANOW, &settings);
}

PseudoTerminal::~PseudoTerminal() { Hangup(); }

void PseudoTerminal::Write(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(master_, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the line is gone
    done += static_cast<size_t>(written);
  }
}

void PseudoTerminal::Hangup() {
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
  slave_ = master_ = -1;
}

}  // namespace tav::sim
