#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdint>

namespace tav {

// An IPv4 address (first octet in the high byte) and port as the socket calls take them.
inline sockaddr_in SocketAddress(uint32_t address, uint16_t port) {
  sockaddr_in result{};
  result.sin_family = AF_INET;
  result.sin_addr.s_addr = htonl(address);
  result.sin_port = htons(port);
  return result;
}

}  // namespace tav
