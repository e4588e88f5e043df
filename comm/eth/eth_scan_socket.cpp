#include "comm/eth/eth_scan_socket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "comm/eth/socket_address.h"
#include "runtime/exception.h"
#include "runtime/tasks/thread_manager.h"
#include "runtime/text/format.h"

namespace tav {

namespace {

// Scan answers are short; a longer datagram is cut here and still read whole from the queue.
constexpr size_t kMaxDatagram = 512;

}  // namespace

TETHScanSocket::TETHScanSocket(TDatagramHandler on_datagram)
    : on_datagram_(std::move(on_datagram)) {
  socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int on = 1;
  const sockaddr_in any = SocketAddress(INADDR_ANY, 0);
  if (socket_ < 0 || setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
      bind(socket_, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
    const int error = errno;
    if (socket_ >= 0) close(socket_);
    throw Exception(Format("Ethernet scan: no UDP socket: %s", strerror(error)));
  }
  try {
    listener_ = std::make_unique<TThreadManager>("ETHScanListener");
    listener_->NewThreadClient([this](TThreadClient&) { Read(); }, socket_);
  } catch (...) {
    listener_.reset();
    close(socket_);
    throw;
  }
}

TETHScanSocket::~TETHScanSocket() {
  listener_.reset();  // joins the thread, so no read runs past here
  close(socket_);
}

int TETHScanSocket::SendTo(uint32_t address, uint16_t port, const std::string& bytes) {
  const sockaddr_in to = SocketAddress(address, port);
  const ssize_t sent = sendto(socket_, bytes.data(), bytes.size(), 0,
                              reinterpret_cast<const sockaddr*>(&to), sizeof to);
  if (sent == static_cast<ssize_t>(bytes.size())) return 0;
  return sent < 0 ? errno : EMSGSIZE;
}

// One datagram per call: the listener calls again at once while more are queued.
void TETHScanSocket::Read() {
  char buffer[kMaxDatagram];
  sockaddr_in peer{};
  socklen_t peer_size = sizeof peer;
  const ssize_t got = recvfrom(socket_, buffer, sizeof buffer, 0,
                               reinterpret_cast<sockaddr*>(&peer), &peer_size);
  if (got < 0) return;
  on_datagram_(std::string(buffer, static_cast<size_t>(got)), ntohl(peer.sin_addr.s_addr));
}

}  // namespace tav
