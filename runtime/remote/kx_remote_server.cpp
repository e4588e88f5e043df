/*
 * Listens on one IPv4 address and port, and gives each connection it accepts to a TKxRemoteNode of
 * its own. Listen sets everything up, after which the port thread calls AcceptWaiting, which
 * checks the peer's address and the supply of node ids. Ids count upwards and are not reused when
 * a client goes, and nodes_ keeps the nodes until the server is destroyed.
 */
#include "runtime/remote/kx_remote_server.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/remote/kx_remote_socket.h"
#include "runtime/text/format.h"

namespace tav {

namespace {

constexpr const char* kListen = "TKxRemoteServer.Listen";

in_addr IPv4Setting(const char* what, const std::string& text) {
  in_addr address;
  if (!KxParseIPv4(text, address)) {
    throw Exception(Format("%s: %s '%s' is no IPv4 address", kListen, what, text));
  }
  return address;
}

}  // namespace

TKxRemoteServer::TKxRemoteServer(TKxRemoteServerSettings settings,
                                 TKxRemoteNode::TOnClosed on_closed)
    : settings_(std::move(settings)),
      on_closed_(std::move(on_closed)),
      port_thread_("KxRemoteServer") {}

TKxRemoteServer::~TKxRemoteServer() {
  // Accepting stops before the nodes are destroyed, as AcceptWaiting adds to nodes_ on the port
  // thread.
  if (listener_) listener_->Release();
  if (socket_ >= 0) close(socket_);
  nodes_.clear();
}

void TKxRemoteServer::Listen(const std::string& port, const std::string& first_node_id) {
  if (socket_ >= 0) throw Exception(Format("%s: already listening", kListen));
  sockaddr_in local{};
  local.sin_family = AF_INET;
  // The texts are all parsed before the socket is created, so one that is refused leaves nothing
  // to close.
  local.sin_port = htons(KxParsePort(port, kListen));
  const uint8_t first_id = KxParseNodeID(first_node_id, kListen);
  local.sin_addr = IPv4Setting("listen address", settings_.listen_address);
  std::vector<in_addr> allowed;
  for (const std::string& peer : settings_.allowed_peers) {
    allowed.push_back(IPv4Setting("allowed peer", peer));
  }

  const int socket = KxNewRemoteSocket(kListen);
  const int on = 1;
  socklen_t size = sizeof local;
  // The chain stops at the first call that fails, so errno belongs to that call. On success
  // getsockname has filled local with the address and port really bound.
  if (setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) < 0 ||
      bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) < 0 ||
      listen(socket, SOMAXCONN) < 0 ||
      getsockname(socket, reinterpret_cast<sockaddr*>(&local), &size) < 0) {
    // Saved first, because close may change errno.
    const int error = errno;
    close(socket);
    throw Exception(Format("%s: cannot listen on %s:%s: %s", kListen, settings_.listen_address,
                           port, KxErrorText(error)));
  }
  // Set only once listening has succeeded, so a failed Listen can be tried again, and before the
  // thread client exists, whose AcceptWaiting reads these members.
  socket_ = socket;
  local_ = local;
  allowed_ = std::move(allowed);
  next_id_ = first_id;
  listener_ = &port_thread_.NewThreadClient([this](TThreadClient&) { AcceptWaiting(); }, socket_);
}

std::string TKxRemoteServer::Address() const { return KxIPv4Text(local_.sin_addr); }

uint16_t TKxRemoteServer::Port() const { return ntohs(local_.sin_port); }

void TKxRemoteServer::AcceptWaiting() {
  in_addr peer;
  const int socket = KxAcceptRemoteSocket(socket_, peer);
  if (socket < 0) return;
  const std::string address = KxIPv4Text(peer);
  // The server's user sees the clients come, and those refused.
  if (!Allowed(peer)) {
    close(socket);
    DebugNotice("Remote link: peer " + address + " refused", dlWarning);
    return;
  }
  if (next_id_ > kLastNodeID) {
    close(socket);
    DebugNotice(Format("Remote link: peer %s refused, node ids end at %u", address, kLastNodeID),
                dlError);
    return;
  }
  // With a first id of 10, the third client accepted gets 12. The id is used up even if creating
  // the node fails.
  const auto id = static_cast<uint8_t>(next_id_++);
  std::unique_ptr<TKxRemoteNode> node;
  try {
    node = std::make_unique<TKxRemoteNode>();
  } catch (...) {
    // Until Serve is called the socket belongs to this method; from then on the node closes it,
    // even when Serve raises.
    close(socket);
    throw;
  }
  DebugNotice(Format("Remote link: node %u, peer %s: a client connected", id, address));
  node->Serve(socket, id, address, on_closed_);
  nodes_.push_back(std::move(node));
}

bool TKxRemoteServer::Allowed(const in_addr& peer) const {
  // An empty list matches no one, so every peer is then refused.
  return std::any_of(allowed_.begin(), allowed_.end(),
                     [&](const in_addr& allowed) { return allowed.s_addr == peer.s_addr; });
}

}  // namespace tav
