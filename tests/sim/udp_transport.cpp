#include "tests/sim/udp_transport.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "runtime/exception.h"

namespace tav::sim {

namespace {

sockaddr_in SocketAddress(uint32_t address, uint16_t port) {
  sockaddr_in result{};
  result.sin_family = AF_INET;
  result.sin_addr.s_addr = htonl(address);
  result.sin_port = htons(port);
  return result;
}

}  // namespace

UdpTransport::UdpTransport(DriveModel& model, uint32_t address, uint16_t port)
    : model_(model),
      address_(address),
      socket_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)),
      stop_event_(eventfd(0, EFD_CLOEXEC)) {
  sockaddr_in local = SocketAddress(address, port);
  socklen_t size = sizeof local;
  if (socket_ < 0 || stop_event_ < 0 ||
      bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
      getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
    const std::string error = strerror(errno);
    if (socket_ >= 0) close(socket_);
    if (stop_event_ >= 0) close(stop_event_);
    throw Exception("UdpTransport: " + error);
  }
  port_ = ntohs(local.sin_port);
  reader_ = std::thread([this] { Run(); });
}

UdpTransport::~UdpTransport() {
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(stop_event_, &one, sizeof one);
  reader_.join();
  close(stop_event_);
  close(socket_);
}

std::optional<UdpTransport::Endpoint> UdpTransport::LastSender() const {
  std::lock_guard guard(lock_);
  return last_sender_;
}

void UdpTransport::SendTo(const Endpoint& to, const std::string& bytes) {
  const sockaddr_in peer = SocketAddress(to.address, to.port);
  sendto(socket_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&peer),
         sizeof peer);
}

void UdpTransport::SendUnsolicited(const std::string& bytes) {
  if (const std::optional<Endpoint> to = LastSender()) SendTo(*to, bytes);
}

void UdpTransport::Run() {
  pollfd waits[] = {{socket_, POLLIN, 0}, {stop_event_, POLLIN, 0}};
  char bytes[65536];
  while (true) {
    if (poll(waits, 2, -1) < 0 && errno != EINTR) return;
    if (waits[1].revents) return;
    if (!waits[0].revents) continue;
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    const ssize_t got =
        recvfrom(socket_, bytes, sizeof bytes, 0, reinterpret_cast<sockaddr*>(&peer), &size);
    if (got < 0) continue;
    const Endpoint sender{ntohl(peer.sin_addr.s_addr), ntohs(peer.sin_port)};
    {
      std::lock_guard guard(lock_);
      last_sender_ = sender;
    }
    for (const DriveModel::Reply& reply : model_.Answer(std::string(bytes, got))) {
      std::this_thread::sleep_for(std::chrono::milliseconds(reply.delay_ms));
      SendTo(sender, reply.telegram);
    }
  }
}

}  // namespace tav::sim
