#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/remote/kx_remote_node.h"
#include "runtime/tasks/thread_manager.h"

namespace tav {

// Where the remote server listens and whom it serves. The defaults keep the link on this machine.
struct TKxRemoteServerSettings {
  std::string listen_address = "127.0.0.1";
  std::vector<std::string> allowed_peers{"127.0.0.1"};  // IPv4 addresses; none refuses every peer
};

// Accepts the connections of other program instances on one IPv4 address, from the allowed
// peers only; a refused peer is closed at once with a warning. The debug window tells of each
// client that connects or is refused whatever its mode. Each connection is served by a
// remote node with the next node id, from the first one on; ids are never used again and end at
// 255, as a node id is also its domain. A connection quiet for long is probed, so that one whose
// peer's machine is gone ends too.
class TKxRemoteServer {
 public:
  static constexpr unsigned kLastNodeID = 255;

  // on_closed is told the node id of each connection that ends before the server does (its
  // client closed it, or it broke), on that node's thread.
  explicit TKxRemoteServer(TKxRemoteServerSettings settings = {},
                           TKxRemoteNode::TOnClosed on_closed = {});
  ~TKxRemoteServer();  // stops listening, then closes every connection
  TKxRemoteServer(const TKxRemoteServer&) = delete;
  TKxRemoteServer& operator=(const TKxRemoteServer&) = delete;

  // Listens on port ("0" takes a free one); connections get node ids from first_node_id ("1" to
  // "255") on. Raises for a port, node id, listen address or allowed peer that is none, and when
  // the address cannot be listened on.
  void Listen(const std::string& port, const std::string& first_node_id);
  // Where it listens.
  std::string Address() const;
  uint16_t Port() const;

 private:
  void AcceptWaiting();  // on the port thread
  bool Allowed(const in_addr& peer) const;

  const TKxRemoteServerSettings settings_;
  const TKxRemoteNode::TOnClosed on_closed_;
  std::vector<in_addr> allowed_;
  TThreadManager port_thread_;
  TThreadClient* listener_ = nullptr;
  int socket_ = -1;
  sockaddr_in local_{};
  unsigned next_id_ = 0;
  std::vector<std::unique_ptr<TKxRemoteNode>> nodes_;
};

}  // namespace tav
