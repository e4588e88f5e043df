#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "runtime/messages/kx_queue.h"
#include "runtime/remote/kx_awaited_answers.h"
#include "runtime/remote/kx_remote_buffer.h"
#include "runtime/remote/kx_remote_requests.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"
#include "runtime/tasks/thread_manager.h"

namespace tav {

class TKxMessage;

// One end of the link between two program instances. Its queue is logged on to the dispatcher
// under the node id as domain: every message delivered there goes to the peer as a frame, and
// every frame from the peer is dispatched here by its receiver node index, with the node id as
// source domain. Its tasks serve it on a scheduler thread of its own, "TKxRemoteNode"; a port
// thread of its own reads the socket. A connection that closed is not made again: from then on a
// client node answers its requests in the server's place, a served node drops its messages (its
// client is gone), with a warning when the dropping begins.
class TKxRemoteNode {
 public:
  // Told on the node's thread, with its node id, when a connection served ends other than by the
  // node's own end.
  using TOnClosed = std::function<void(uint8_t node_id)>;

  // How long a connect to a host that does not answer goes on unless set: the opening sent three
  // times, waiting 3, 6 and 12 s for an answer.
  static constexpr int32_t kConnectTimeoutMs = 21000;

  TKxRemoteNode();
  ~TKxRemoteNode();  // closes the connection
  TKxRemoteNode(const TKxRemoteNode&) = delete;
  TKxRemoteNode& operator=(const TKxRemoteNode&) = delete;

  // The client side: logs the queue on under node_id ("1" to "255") and connects to port of
  // host (a name or an IPv4 address) in the background; messages wait for the connection. A
  // connect that fails, or is not made within timeout_ms (the look-up of the host's name
  // included), writes an error line naming host and port. The requests follow the protocol,
  // which outlives the node: once the link has failed, those waiting and those sent later get
  // their answers in the server's place, with the link's failure. A server that answers no
  // request for the answer time of one (counted from its sending, or from the server's last
  // answer when that came later) fails the link: no later answer could be told from one to a
  // newer request.
  void Connect(const std::string& node_id, const std::string& port, const std::string& host,
               const TKxRemoteRequests& protocol, int32_t timeout_ms = kConnectTimeoutMs);
  // The server side: serves a connection accepted from peer_address, which the node owns from
  // now on, also when this fails; on_closed (may be empty) is told when it ends. The debug
  // window tells whatever its mode when it ends, as a server's user watches its clients there.
  void Serve(int socket, uint8_t node_id, const std::string& peer_address, TOnClosed on_closed);

  uint8_t NodeID() const { return node_id_; }
  // The host connected to, as Connect got it, or the address a connection came from.
  const std::string& PeerAddress() const { return peer_address_; }
  bool Connected() const { return state_ == kConnected; }
  // Set once the connect has ended, made or not (at once for a connection served), and from then
  // on: tasks that need the link wait here. Any thread.
  TKxSignal& ConnectEnded() { return connect_ended_; }
  // Set once the link carries nothing any more: its connect failed or its connection closed (not
  // by the node's end); before the requests it leaves get their answers. Any thread.
  TKxSignal& LinkEnded() { return link_ended_; }
  // Why the link carries nothing, as its error line says; empty while it connects or is
  // connected. Any thread.
  std::string Fault() const;
  // The same for those who tell the user; of kind kNone while it connects or is connected.
  TKxLinkFailure Failure() const;

 private:
  enum TState : uint8_t { kIdle, kConnecting, kConnected, kClosed };
  using TClock = std::chrono::steady_clock;

  void QueueWatchStep(TKxTask& task);
  void BufferWatchStep(TKxTask& task);
  void AnswerWatchStep(TKxTask& task);
  void Open();  // the client's connect, on the node's thread
  void StartReading();
  void ReadSocket(TThreadClient& reader);  // on the port thread
  void Forward(TKxMessage* message);
  void Send(const std::string& frame);
  void CutFrames();
  void Dispatch(TKxMessage* message);  // to its receiver, from the peer
  void AnswerInPeersPlace(const TKxRemoteRequest& request);
  enum TWait : uint8_t { kReady, kNodeGoing, kTimeUp };
  // Waits until the file has one of the events or has failed, unless the node is going first or
  // the deadline (none: no limit) passes.
  TWait WaitFor(int file, short events, const TClock::time_point* deadline = nullptr) const;
  // An error line, and the link ends.
  void Fail(TKxLinkFailure::TKind kind, const std::string& reason, int32_t silent_ms = 0);
  void EndLink(const std::string& fault, TKxLinkFailure failure);
  void CloseConnection();
  std::string Name() const;  // how the node's log lines begin

  std::unique_ptr<TKxScheduler> scheduler_;
  TKxTask queue_watch_;
  TKxTask buffer_watch_;
  TKxTask answer_watch_;  // the client's: the server's time for the requests awaited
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
  const TKxRemoteRequests* protocol_ = nullptr;  // the client's
  TOnClosed on_closed_;                          // the server's
  std::atomic<int> read_error_{0};               // why reading the socket failed
  TKxAwaitedAnswers awaited_;
  TKxSignal awaited_changed_;  // a request was sent or answered
  TKxSignal connect_ended_;
  TKxSignal link_ended_;
  mutable std::mutex fault_lock_;
  std::string fault_;
  TKxLinkFailure failure_;
  bool dropping_ = false;     // the warning about dropped messages is written
};

}  // namespace tav
