#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <string>

namespace tav {

// What the remote link needs of POSIX IPv4 TCP sockets. Failures raise with the operation first.

// A TCP socket that never blocks its caller and sends each frame at once, without waiting to
// gather more.
int KxNewRemoteSocket(const char* operation);
// The next connection waiting at a listening socket, as KxNewRemoteSocket makes them and probed
// while quiet, and its peer's address; -1 when none waits (any more).
int KxAcceptRemoteSocket(int listener, in_addr& peer);

// The IPv4 address of a dotted text such as "127.0.0.1"; false for anything else.
bool KxParseIPv4(const std::string& text, in_addr& address);
std::string KxIPv4Text(const in_addr& address);

// A port number from its decimal text; raises "<operation>: port '<text>' is not a port number"
// when it is no number from 0 to 65535.
uint16_t KxParsePort(const std::string& text, const char* operation);
// A node id from its decimal text: it is also the node's domain, so only 1 to 255.
uint8_t KxParseNodeID(const std::string& text, const char* operation);

// The system's text of the error number.
std::string KxErrorText(int error);

}  // namespace tav
