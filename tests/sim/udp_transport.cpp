/*
 * A reader thread waits in poll on three descriptors: the drive's own socket, a socket bound to
 * the loopback broadcast address at the same port, and an eventfd that ends the thread. A datagram
 * is first tried as a scan or blink request; anything else goes to the model only if it came in on
 * the drive's own socket, and the replies leave through that socket. The lock guards the last
 * sender, the scan identity and the two counts, which the reader shares with the callers' threads.
 */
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

constexpr uint32_t kLoopbackBroadcast = 0x7FFFFFFF;  // 127.255.255.255

}  // namespace

UdpTransport::UdpTransport(DriveModel& model, uint32_t address, uint16_t port)
    : model_(model),
      address_(address),
      socket_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)),
      stop_event_(eventfd(0, EFD_CLOEXEC)) {
  // With port 0 the system picks one at bind, and getsockname then overwrites local with it.
  sockaddr_in local = SocketAddress(address, port);
  socklen_t size = sizeof local;
  if (socket_ < 0 || stop_event_ < 0 ||
      bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
      getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
    // The text is taken before the closes, which may change errno. A throwing constructor runs no
    // destructor, so the descriptors are closed here.
    const std::string error = strerror(errno);
    if (socket_ >= 0) close(socket_);
    if (stop_event_ >= 0) close(stop_event_);
    throw Exception("UdpTransport: " + error);
  }
  port_ = ntohs(local.sin_port);
  // Every drive of the net hears the broadcasts at the one port: they share the address.
  broadcast_socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  // Has to be set before bind, or a second drive could not bind the same broadcast address and
  // port.
  const int on = 1;
  const sockaddr_in broadcast = SocketAddress(kLoopbackBroadcast, port_);
  if (broadcast_socket_ < 0 ||
      setsockopt(broadcast_socket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      bind(broadcast_socket_, reinterpret_cast<const sockaddr*>(&broadcast), sizeof broadcast) !=
          0) {
    const std::string error = strerror(errno);
    if (broadcast_socket_ >= 0) close(broadcast_socket_);
    close(socket_);
    close(stop_event_);
    throw Exception("UdpTransport: broadcast: " + error);
  }
  // Started last: Run needs both sockets, and nothing after it may throw while the thread runs.
  reader_ = std::thread([this] { Run(); });
}

UdpTransport::~UdpTransport() {
  const uint64_t one = 1;
  // Makes the eventfd readable, which wakes the poll; the descriptors are closed only after the
  // join, when the reader no longer uses them.
  [[maybe_unused]] ssize_t written = write(stop_event_, &one, sizeof one);
  reader_.join();
  close(stop_event_);
  close(broadcast_socket_);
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

void UdpTransport::SetScanIdentity(const ScanIdentity& identity) {
  std::lock_guard guard(lock_);
  identity_ = identity;
}

int UdpTransport::BlinkCount() const {
  std::lock_guard guard(lock_);
  return blinks_;
}

int UdpTransport::ScanRequestCount() const {
  std::lock_guard guard(lock_);
  return scan_requests_;
}

void UdpTransport::Run() {
  pollfd waits[] = {{socket_, POLLIN, 0}, {broadcast_socket_, POLLIN, 0}, {stop_event_, POLLIN, 0}};
  while (true) {
    if (poll(waits, 3, -1) < 0 && errno != EINTR) return;
    // Tested before the sockets, so that waiting datagrams do not hold up the destructor.
    if (waits[2].revents) return;
    if (waits[0].revents) Read(socket_);
    if (waits[1].revents) Read(broadcast_socket_);
  }
}

void UdpTransport::Read(int socket) {
  static thread_local char bytes[65536];
  sockaddr_in peer{};
  socklen_t size = sizeof peer;
  const ssize_t got =
      recvfrom(socket, bytes, sizeof bytes, 0, reinterpret_cast<sockaddr*>(&peer), &size);
  if (got < 0) return;
  const Endpoint sender{ntohl(peer.sin_addr.s_addr), ntohs(peer.sin_port)};
  const std::string datagram(bytes, static_cast<size_t>(got));
  // Scan and blink requests count on either socket; other broadcasts are dropped. Neither kind
  // changes the last sender.
  if (TakeScanDatagram(datagram, sender) || socket != socket_) return;
  {
    std::lock_guard guard(lock_);
    last_sender_ = sender;
  }
  for (const DriveModel::Reply& reply : model_.Answer(datagram)) {
    // The delays add up, as they are waited out on the reader thread: replies of 5 and 10 ms leave
    // after about 5 and 15 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(reply.delay_ms));
    SendTo(sender, reply.telegram);
  }
}

bool UdpTransport::TakeScanDatagram(const std::string& datagram, const Endpoint& sender) {
  if (datagram.size() != 4 || datagram[0] != '\x05') return false;
  // Low byte first: 05 34 12 00 asks for group 1234h.
  const auto group = static_cast<uint16_t>(static_cast<uint8_t>(datagram[1]) |
                                           static_cast<uint8_t>(datagram[2]) << 8);
  std::string answer;
  {
    std::lock_guard guard(lock_);
    if (datagram[3] == '\x01' && group == 0xFFFF) {
      ++blinks_;
      return true;
    }
    if (datagram[3] != '\0') return false;
    ++scan_requests_;
    // Still true for another group's request, which is counted but must not reach the model.
    if (group != 0xFFFF && group != identity_.group) return true;
    answer = ScanAnswer();
  }
  SendTo(sender, answer);
  return true;
}

// Called with lock_ held, as it reads identity_.
std::string UdpTransport::ScanAnswer() const {
  std::string answer{'\x05', model_.LoggedInElsewhere() ? '\xB3' : '\0', identity_.version,
                     static_cast<char>(identity_.group & 0xFF),
                     static_cast<char>(identity_.group >> 8)};
  // Exactly 32 bytes, so that the address always starts at byte 37 (5 + 32).
  std::string name = identity_.name.substr(0, 32);
  name.resize(32, '\0');
  answer += name;
  for (int i = 0; i < 6; ++i) answer += static_cast<char>(identity_.mac >> (8 * i));
  // At 43 nothing changes; 40 cuts the last three address bytes, 50 appends seven 0 bytes.
  answer.resize(identity_.length, '\0');
  return answer;
}

}  // namespace tav::sim
