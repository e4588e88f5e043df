#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "runtime/messages/kx_queue.h"
#include "runtime/remote/kx_remote_buffer.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"
#include "runtime/tasks/thread_manager.h"

namespace tav {

class TKxMessage;

// One end of the link between two program instances. Its queue is logged on to the dispatcher
// under the node id as domain: every message delivered there goes to the peer as a frame, and
// every frame from the peer is dispatched here by its receiver node index, with the node id as
// source domain. Two tasks serve it on a scheduler thread of its own, "TKxRemoteNode"; a port
// thread of its own reads the socket. A connection that closed is not made again: from then on
// the node drops its messages, with a warning when the dropping begins.
class TKxRemoteNode {
 public:
  // How long a connect to a host that does not answer goes on unless set: the opening sent three
  // times, waiting 3, 6 and 12 s for an answer.
  static constexpr int32_t kConnectTimeoutMs = 21000;

  TKxRemoteNode();
  ~TKxRemoteNode();  // closes the connection
  TKxRemoteNode(const TKxRemoteNode&) = delete;
  TKxRemoteNode& operator=(const TKxRemoteNode&) = delete;

  // The client side: logs the queue on under node_id ("1" to "255") and connects to port of
  // host (a name or an IPv4 address) in the background; messages wait for the connection. A
  // connect that fails, or is not made within timeout_ms, writes an error line naming host and
  // port.
  void Connect(const std::string& node_id, const std::string& port, const std::string& host,
               int32_t timeout_ms = kConnectTimeoutMs);
  // The server side: serves a connection accepted from peer_address, which the node owns from
  // now on, also when this fails.
  void Serve(int socket, uint8_t node_id, const std::string& peer_address);

  uint8_t NodeID() const { return node_id_; }
  bool Connected() const { return state_ == kConnected; }
  // Set once the connect has ended, made or not (at once for a connection served), and from then
  // on: tasks that need the link wait here. Any thread.
  TKxSignal& ConnectEnded() { return connect_ended_; }
  // Why the link carries nothing, as its error line says; empty while it connects or is
  // connected. Any thread.
  std::string Fault() const;

 private:
  enum TState : uint8_t { kIdle, kConnecting, kConnected, kClosed };

  void QueueWatchStep(TKxTask& task);
  void BufferWatchStep(TKxTask& task);
  void Open();  // the client's connect, on the node's thread
  sockaddr_in HostAddress() const;  // of the host connected to; raises when there is none
  void StartReading();
  void ReadSocket(TThreadClient& reader);  // on the port thread
  void Forward(TKxMessage* message);
  void Send(const std::string& frame);
  void CutFrames();
  enum TSocketWait : uint8_t { kSocketReady, kNodeGoing, kTimeUp };
  // Waits until the socket can be written to or has failed, for at most timeout_ms (-1: no
  // limit), unless the node is going.
  TSocketWait WaitForSocket(int32_t timeout_ms = -1) const;
  void Fail(const std::string& fault);  // an error line; the connection closes
  void SetFault(const std::string& fault);
  void CloseConnection();
  std::string Name() const;  // how the node's log lines begin

  std::unique_ptr<TKxScheduler> scheduler_;
  TKxTask queue_watch_;
  TKxTask buffer_watch_;
  TKxQueue queue_;
  TKxRemoteBuffer buffer_;
  TThreadManager port_thread_;
  TThreadClient* reader_ = nullptr;
  const int going_;  // an event, set when the node is being destroyed
  int socket_ = -1;
  std::atomic<TState> state_{kIdle};
  uint8_t node_id_ = 0;
  std::string peer_address_;  // the host connected to, or the address a connection came from
  uint16_t port_ = 0;         // the client's port on the host
  int32_t connect_timeout_ms_ = kConnectTimeoutMs;
  TKxSignal connect_ended_;
  mutable std::mutex fault_lock_;
  std::string fault_;
  bool dropping_ = false;     // the warning about dropped messages is written
};

}  // namespace tav
