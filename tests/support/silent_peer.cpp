/*
 * Keeps a listening socket for the object's whole life and at most one accepted connection beside
 * it, with poll bounding the waits for the far side. Accept has to succeed before Read and Write
 * can carry data.
 */
#include "tests/support/silent_peer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace tav::test {

namespace {
// The bound of one poll, not of a whole Read, which waits anew after each piece.
constexpr int kGenerousMs = 5000;
}  // namespace

SilentPeer::SilentPeer(const std::string& address, uint16_t port)
    : listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(port);
  const int on = 1;
  if (inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1 ||
      setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      bind(listener_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
      listen(listener_, 1) != 0) {
    // The text is taken before close, which may change errno. The destructor does not run after a
    // throwing constructor, so the socket is closed here.
    const std::string error = strerror(errno);
    close(listener_);
    throw std::runtime_error("SilentPeer: cannot listen on " + address + ":" +
                             std::to_string(port) + ": " + error);
  }
}

SilentPeer::~SilentPeer() {
  Close();
  close(listener_);
}

uint16_t SilentPeer::Port() const {
  sockaddr_in local{};
  socklen_t size = sizeof local;
  // Port 0 lets the system choose, so the real port is asked of the socket.
  getsockname(listener_, reinterpret_cast<sockaddr*>(&local), &size);
  return ntohs(local.sin_port);
}

bool SilentPeer::Accept() {
  pollfd wait{listener_, POLLIN, 0};
  if (poll(&wait, 1, kGenerousMs) != 1) return false;
  accepted_ = accept(listener_, nullptr, nullptr);
  return accepted_ >= 0;
}

bool SilentPeer::Read(size_t count) {
  char bytes[4096];
  pollfd wait{accepted_, POLLIN, 0};
  while (count > 0 && poll(&wait, 1, kGenerousMs) == 1) {
    // Asks for no more than is missing: a count of 5000 takes up to 4096 bytes first, and later
    // bytes stay for the next Read.
    const ssize_t got = recv(accepted_, bytes, std::min(count, sizeof bytes), 0);
    if (got <= 0) return false;
    count -= static_cast<size_t>(got);
  }
  return count == 0;
}

bool SilentPeer::Write(const std::string& bytes) {
  // MSG_NOSIGNAL turns a closed far end into an error instead of SIGPIPE.
  return send(accepted_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
         static_cast<ssize_t>(bytes.size());
}

void SilentPeer::Close() {
  if (accepted_ >= 0) close(accepted_);
  // With -1 a second Close, such as the destructor's, does nothing.
  accepted_ = -1;
}

}  // namespace tav::test
