#include "tests/sim/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "runtime/exception.h"

namespace tav::sim {

namespace {

[[noreturn]] void Fail(const std::string& what, int error) {
  throw Exception("PseudoTerminal: " + what + strerror(error));
}

}  // namespace

PseudoTerminal::PseudoTerminal(const std::string& link_path) {
  try {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128];
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
        ptsname_r(master_, name, sizeof name) != 0) {
      Fail("", errno);
    }
    slave_name_ = name;
    slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios settings{};
    if (slave_ < 0 || tcgetattr(slave_, &settings) != 0) Fail("", errno);
    cfmakeraw(&settings);
    tcsetattr(slave_, TCSANOW, &settings);
    Link(link_path);
  } catch (...) {
    Hangup();
    throw;
  }
}

PseudoTerminal::~PseudoTerminal() { Hangup(); }

void PseudoTerminal::Link(const std::string& link_path) {
  if (link_path.empty()) {
    std::string folder = (std::filesystem::temp_directory_path() / "tav_line_XXXXXX").string();
    if (!mkdtemp(folder.data())) Fail("no folder for the link: ", errno);
    own_folder_ = folder;
    link_path_ = folder + "/tty";
  } else {
    link_path_ = link_path;
  }
  // Made beside and renamed into place: the path never leads nowhere while it changes lines.
  const std::string beside = link_path_ + ".new";
  unlink(beside.c_str());
  if (symlink(slave_name_.c_str(), beside.c_str()) != 0 ||
      rename(beside.c_str(), link_path_.c_str()) != 0) {
    const int error = errno;
    unlink(beside.c_str());
    if (!own_folder_.empty()) rmdir(own_folder_.c_str());
    Fail("no link " + beside + ": ", error);
  }
  linked_ = true;
}

void PseudoTerminal::Unlink() {
  if (!linked_) return;
  linked_ = false;
  // A terminal started since on the same path has put its own link there: that one stays.
  char target[128];
  const ssize_t length = readlink(link_path_.c_str(), target, sizeof target);
  if (length > 0 && slave_name_ == std::string(target, static_cast<size_t>(length))) {
    unlink(link_path_.c_str());
  }
  if (!own_folder_.empty()) rmdir(own_folder_.c_str());
}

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
  // The link goes first: the path never leads to the number the line gives back.
  Unlink();
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
  slave_ = master_ = -1;
}

}  // namespace tav::sim
