#include "runtime/remote/kx_remote_socket.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

namespace {

// The whole text as a decimal number from low to high, else false.
bool ParseDecimal(const std::string& text, int low, int high, int& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && value >= low && value <= high;
}

// Each frame goes out at once, without waiting to gather more.
bool SendAtOnce(int socket) {
  const int on = 1;
  return setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0;
}

// A peer whose machine is gone says nothing: the quiet connection is probed after a minute,
// every 10 s, and ends after six probes unanswered, as does one whose data stays unacknowledged
// for two minutes.
bool ProbeWhileQuiet(int socket) {
  const int on = 1, idle_s = 60, interval_s = 10, probes = 6;
  const unsigned unacknowledged_ms = 120000;
  return setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0 &&
         setsockopt(socket, IPPROTO_TCP, TCP_KEEPIDLE, &idle_s, sizeof idle_s) == 0 &&
         setsockopt(socket, IPPROTO_TCP, TCP_KEEPINTVL, &interval_s, sizeof interval_s) == 0 &&
         setsockopt(socket, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes) == 0 &&
         setsockopt(socket, IPPROTO_TCP, TCP_USER_TIMEOUT, &unacknowledged_ms,
                    sizeof unacknowledged_ms) == 0;
}

}  // namespace

int KxNewRemoteSocket(const char* operation) {
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socket < 0 || !SendAtOnce(socket)) {
    const int error = errno;
    if (socket >= 0) close(socket);
    throw Exception(Format("%s: no socket: %s", operation, KxErrorText(error)));
  }
  return socket;
}

int KxAcceptRemoteSocket(int listener, in_addr& peer) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  const int socket = accept4(listener, reinterpret_cast<sockaddr*>(&address), &size,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (socket < 0) return -1;
  if (!SendAtOnce(socket) || !ProbeWhileQuiet(socket)) {
    close(socket);
    return -1;
  }
  peer = address.sin_addr;
  return socket;
}

bool KxParseIPv4(const std::string& text, in_addr& address) {
  return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

std::string KxIPv4Text(const in_addr& address) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &address, text, sizeof text);
  return text;
}

uint16_t KxParsePort(const std::string& text, const char* operation) {
  int port;
  if (!ParseDecimal(text, 0, 65535, port)) {
    throw Exception(Format("%s: port '%s' is not a port number", operation, text));
  }
  return static_cast<uint16_t>(port);
}

uint8_t KxParseNodeID(const std::string& text, const char* operation) {
  int id;
  if (!ParseDecimal(text, 1, 255, id)) {
    throw Exception(Format("%s: node id '%s' is not a number from 1 to 255", operation, text));
  }
  return static_cast<uint8_t>(id);
}

std::string KxErrorText(int error) { return strerror(error); }

}  // namespace tav
