/*
 * Carries messages between a local queue and a socket. The queue watch opens a client's connection
 * and sends queued messages as frames; the port thread puts received bytes into buffer_, from
 * which the buffer watch cuts frames and dispatches them. The answer watch ends a client's link
 * when the peer stays silent too long. Connect or Serve must come first and is accepted once,
 * since state_ does not return to kIdle. A link that fails or is closed by the peer goes through
 * EndLink, which records the failure, closes the connection and answers the requests still
 * awaited.
 */
#include "runtime/remote/kx_remote_node.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>
#include <vector>

#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/remote/kx_host_lookup.h"
#include "runtime/remote/kx_remote_message_converter.h"
#include "runtime/remote/kx_remote_socket.h"
#include "runtime/tasks/kx_timer.h"
#include "runtime/text/format.h"

namespace tav {

namespace {

int NewEvent() {
  const int event = eventfd(0, EFD_CLOEXEC);
  if (event < 0) throw Exception("TKxRemoteNode: no event: " + KxErrorText(errno));
  return event;
}

}  // namespace

TKxRemoteNode::TKxRemoteNode()
    : scheduler_(std::make_unique<TKxScheduler>("TKxRemoteNode")),
      queue_watch_(*scheduler_, "KxRemoteNode.Create-QueueWatchTask"),
      buffer_watch_(*scheduler_, "KxRemoteNode.Create-BufferWatchTask"),
      answer_watch_(*scheduler_, "KxRemoteNode.Connect-AnswerWatchTask"),
      port_thread_("KxRemoteSocket"),
      going_(NewEvent()) {
  queue_watch_.OnExecute = [this](TKxTask& task) { QueueWatchStep(task); };
  buffer_watch_.OnExecute = [this](TKxTask& task) { BufferWatchStep(task); };
  answer_watch_.OnExecute = [this](TKxTask& task) { AnswerWatchStep(task); };
}

TKxRemoteNode::~TKxRemoteNode() {
  const uint64_t one = 1;
  // Written before the shutdown because a step may be blocked in WaitFor. Nothing reads the event
  // back, so it stays readable and ends every later wait as well.
  [[maybe_unused]] const ssize_t written = write(going_, &one, sizeof one);
  // The tasks stop and the socket closes on the node's thread, where they are used.
  KxShutDownScheduler(scheduler_, [this] {
    queue_watch_.Stop();
    buffer_watch_.Stop();
    answer_watch_.Stop();
    CloseConnection();
  });
  // Closed last, because WaitFor polls it for as long as the steps run.
  close(going_);
}

void TKxRemoteNode::Connect(const std::string& node_id, const std::string& port,
                            const std::string& host, const TKxRemoteRequests& protocol,
                            int32_t timeout_ms) {
  constexpr const char* kOperation = "TKxRemoteNode.Connect";
  if (state_ != kIdle) throw Exception(Format("%s: node is in use", kOperation));
  // The id and the port are parsed before state_ changes, so a text that is refused leaves the
  // node idle.
  node_id_ = KxParseNodeID(node_id, kOperation);
  port_ = KxParsePort(port, kOperation);
  peer_address_ = host;
  connect_timeout_ms_ = timeout_ms;
  protocol_ = &protocol;
  queue_.LogOn(node_id_);
  // Set before the queue watch starts, whose step calls Open only in this state.
  state_ = kConnecting;
  queue_watch_.Start();
  buffer_watch_.Start();
  answer_watch_.Start();
}

void TKxRemoteNode::Serve(int socket, uint8_t node_id, const std::string& peer_address,
                          TOnClosed on_closed) {
  if (state_ != kIdle) {
    // The node owns the socket even when it refuses to serve it, so the caller must not close it
    // again.
    close(socket);
    throw Exception("TKxRemoteNode.Serve: node is in use");
  }
  socket_ = socket;
  node_id_ = node_id;
  peer_address_ = peer_address;
  on_closed_ = std::move(on_closed);
  queue_.LogOn(node_id_);
  state_ = kConnected;
  connect_ended_.SetSignal(true);
  StartReading();
  // The answer watch is not started: without a protocol_ no request is ever added to awaited_.
  queue_watch_.Start();
  buffer_watch_.Start();
}

void TKxRemoteNode::QueueWatchStep(TKxTask& task) {
  if (state_ == kConnecting) Open();
  if (TKxMessage* message = queue_.GetMessage()) Forward(message);
  task.WaitFor(queue_, KxInfinite);
}

void TKxRemoteNode::BufferWatchStep(TKxTask& task) {
  if (state_ == kConnected) CutFrames();
  task.WaitFor(buffer_, KxInfinite);
}

void TKxRemoteNode::Open() {
  // One deadline covers both the look-up and the connect: of 21000 ms, a look-up that takes 5000
  // leaves 16000 for the connect.
  const TClock::time_point deadline =
      TClock::now() + std::chrono::milliseconds(connect_timeout_ms_);
  const auto wait = [&](int file, short events) {
    const TWait waited = WaitFor(file, events, &deadline);
    if (waited == kTimeUp) throw Exception(Format("no answer within %d ms", connect_timeout_ms_));
    // The node is being destroyed, so no fault is recorded; CloseConnection closes a socket
    // already opened.
    if (waited == kNodeGoing) state_ = kClosed;
    return waited == kReady;
  };
  try {
    const TKxHostLookup lookup(peer_address_);
    if (!wait(lookup.Event(), POLLIN)) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr = lookup.Address();
    address.sin_port = htons(port_);
    socket_ = KxNewRemoteSocket("TKxRemoteNode.Connect");
    // EINPROGRESS means that the connect goes on in the background. The socket becomes writable
    // when it ends, made or not, and SO_ERROR then tells which.
    if (connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0 &&
        errno != EINPROGRESS) {
      throw Exception(KxErrorText(errno));
    }
    if (!wait(socket_, POLLOUT)) return;
    int error = 0;
    socklen_t size = sizeof error;
    getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &size);
    if (error != 0) throw Exception(KxErrorText(error));
  } catch (const std::exception& e) {
    const std::string fault = Format("Remote link: node %u cannot connect to %s:%u: %s", node_id_,
                                     peer_address_, port_, e.what());
    DebugError(fault);
    // Comes before connect_ended_ is set, so that a task woken by the signal finds the fault
    // recorded and the state closed.
    EndLink(fault, {TKxLinkFailure::kNotConnected, e.what(), 0, {}});
    connect_ended_.SetSignal(true);
    return;
  }
  // Set before reading starts, because BufferWatchStep cuts frames only in this state, and before
  // the signal, so that those it wakes see the node connected.
  state_ = kConnected;
  StartReading();
  connect_ended_.SetSignal(true);
}

std::string TKxRemoteNode::Fault() const {
  std::lock_guard guard(fault_lock_);
  return fault_;
}

TKxLinkFailure TKxRemoteNode::Failure() const {
  std::lock_guard guard(fault_lock_);
  return failure_;
}

void TKxRemoteNode::StartReading() {
  reader_ = &port_thread_.NewThreadClient([this](TThreadClient& reader) { ReadSocket(reader); },
                                          socket_);
}

void TKxRemoteNode::ReadSocket(TThreadClient& reader) {
  char bytes[65536];
  const ssize_t got = recv(socket_, bytes, sizeof bytes, 0);
  if (got > 0) {
    buffer_.AddText({bytes, static_cast<size_t>(got)});
  } else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    // A reset is the peer's close as well; anything else means the peer is not there any more.
    if (got < 0 && errno != ECONNRESET) read_error_ = errno;
    reader.SetWatchFile(false);  // nothing more will come
    buffer_.EndText();
  }
}

void TKxRemoteNode::Forward(TKxMessage* message) {
  TKxRemoteRequest request;
  if (protocol_) {
    // Copied now, because the message is released before the request is answered or added to
    // awaited_.
    request = {message->SourceNode(), message->ReceiverNode(), message->Type(), message->GetText()};
  }
  if (state_ != kConnected) {
    KxReleaseMessage(message);
    if (protocol_) {
      AnswerInPeersPlace(request);
    } else {
      if (!dropping_) DebugWarning(Name() + ": not connected, its messages are dropped");
      dropping_ = true;
    }
    return;
  }
  std::string frame, fault;
  try {
    frame = TKxRemoteMessageConverter::Encode(*message);
  } catch (const Exception& e) {
    fault = e.Message();
  }
  KxReleaseMessage(message);
  if (!fault.empty()) {
    DebugError(Name() + ": " + fault + ", message dropped");
    return;
  }
  if (protocol_) {
    // Awaited before it is sent: a send that fails ends the link, which answers it.
    const int32_t answer_time = protocol_->AnswerTime(request);
    awaited_.Add(std::move(request), answer_time, TimerQueue().Time());
    awaited_changed_.SetSignal(true);
  }
  Send(frame);
}

void TKxRemoteNode::Send(const std::string& frame) {
  size_t sent = 0;
  while (sent < frame.size()) {
    // send may take only part of the frame: of 100000 bytes it may take 60000, and the next round
    // goes on from there. MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that
    // would end the process.
    const ssize_t count = send(socket_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
    if (count > 0) {
      sent += static_cast<size_t>(count);
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (WaitFor(socket_, POLLOUT) == kNodeGoing) return;
    } else if (errno != EINTR) {
      Fail(TKxLinkFailure::kLost, "sending failed: " + KxErrorText(errno));
      return;
    }
  }
}

void TKxRemoteNode::CutFrames() {
  while (true) {
    TKxMessage* message;
    try {
      message = buffer_.GetFrame();
    } catch (const Exception& e) {
      // Nothing after a broken frame can be trusted; a stream that ended inside one was cut off.
      Fail(buffer_.StreamEnded() ? TKxLinkFailure::kLost : TKxLinkFailure::kGarbled, e.Message());
      return;
    }
    if (!message) break;
    // Looked at before Dispatch, which hands the message on.
    if (protocol_ && awaited_.Answers(*message, TimerQueue().Time())) {
      awaited_changed_.SetSignal(true);
    }
    Dispatch(message);
  }
  // Checked only after the loop, so frames that came before the close are still dispatched before
  // the link ends.
  if (!buffer_.Ended()) return;
  const int error = read_error_;
  const std::string fault =
      Name() + (error == 0 ? ": the peer closed the connection"
                           : ": the connection was lost: " + KxErrorText(error));
  if (!protocol_) DebugNotice(fault);  // the server's user sees its clients go
  if (error == 0) {
    EndLink(fault, {TKxLinkFailure::kClosed, "", 0, {}});
  } else {
    EndLink(fault, {TKxLinkFailure::kLost, KxErrorText(error), 0, {}});
  }
}

void TKxRemoteNode::Dispatch(TKxMessage* message) {
  try {
    queue_.SendMessage(message);
  } catch (const Exception& e) {
    DebugError(Name() + ": " + e.Message());
  }
}

// Every request sent and every answer come wakes the watch, which then waits for the time left
// to the first request awaited.
void TKxRemoteNode::AnswerWatchStep(TKxTask& task) {
  // Cleared before awaited_ is looked at: a change from here on sets it again and ends the wait
  // below.
  awaited_changed_.SetSignal(false);
  if (state_ == kConnected && !awaited_.Empty() && awaited_.TimeLeft(TimerQueue().Time()) == 0) {
    // Read before Fail, because EndLink empties awaited_.
    const int32_t answer_time = awaited_.FirstAnswerTime();
    Fail(TKxLinkFailure::kSilent, Format("no answer within %d ms", answer_time), answer_time);
  }
  task.WaitFor(awaited_changed_, awaited_.TimeLeft(TimerQueue().Time()));
}

void TKxRemoteNode::AnswerInPeersPlace(const TKxRemoteRequest& request) {
  TKxMessage* answer = KxGetMessage();
  // Source and receiver change places: a request from 12 to 40 of type 3 gets an answer from 40 to
  // 12 of type 3.
  answer->SetSourceNode(request.receiver_node);
  answer->SetReceiver(request.source_node, 0, request.type);
  answer->SetText(protocol_->FailedAnswer(request, Failure()));
  Dispatch(answer);
}

TKxRemoteNode::TWait TKxRemoteNode::WaitFor(int file, short events,
                                            const TClock::time_point* deadline) const {
  pollfd waits[] = {{file, events, 0}, {going_, POLLIN, 0}};
  while (true) {
    int wait_ms = -1;
    if (deadline) {
      // Rounded up, so that 0.4 ms left waits 1 ms instead of giving up early. A deadline already
      // passed becomes 0, because poll takes a negative time as no limit.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - TClock::now());
      wait_ms = static_cast<int>(std::max<int64_t>(left.count(), 0));
    }
    const int ready = poll(waits, 2, wait_ms);
    // The node's end wins when both are ready. An error or hang-up on the file counts as ready
    // too, and the caller's next socket call reports it.
    if (ready > 0) return waits[1].revents == 0 ? kReady : kNodeGoing;
    if (ready == 0) return kTimeUp;
    // An interrupted poll is repeated with the time left worked out afresh; any other failure ends
    // the wait as if the node were going.
    if (errno != EINTR) return kNodeGoing;
  }
}

void TKxRemoteNode::Fail(TKxLinkFailure::TKind kind, const std::string& reason,
                         int32_t silent_ms) {
  const std::string line = Name() + ": " + reason + ", connection closed";
  if (protocol_) {
    DebugError(line);
  } else {
    DebugNotice(line, dlError);  // a client gone, as the server's user sees it
  }
  EndLink(line, {kind, reason, silent_ms, {}});
}

// Those who wait for the link learn why it ended, before the client's requests awaited get their
// answers in the server's place: what those answers set off finds the link ended.
void TKxRemoteNode::EndLink(const std::string& fault, TKxLinkFailure failure) {
  failure.at = std::chrono::system_clock::now();
  {
    std::lock_guard guard(fault_lock_);
    fault_ = fault;
    failure_ = std::move(failure);
  }
  // From here state_ is kClosed, so requests that the answers below set off are answered by
  // Forward and not sent.
  CloseConnection();
  link_ended_.SetSignal(true);
  if (on_closed_) on_closed_(node_id_);
  if (!protocol_) return;
  for (const TKxRemoteRequest& request : awaited_.TakeAll()) AnswerInPeersPlace(request);
}

void TKxRemoteNode::CloseConnection() {
  // May run twice, after a failed link and again in the destructor, so both members are reset. The
  // reader goes first: a closed descriptor's number can be given to another file, which the port
  // thread would then read.
  if (reader_) {
    reader_->Release();  // the port thread no longer reads the socket
    reader_ = nullptr;
  }
  if (socket_ >= 0) {
    close(socket_);
    socket_ = -1;
  }
  // Also clears unread_. BufferWatchStep no longer calls GetFrame once the state is closed, so a
  // flag left set would make each of its waits return at once.
  buffer_.Clear();
  state_ = kClosed;
}

std::string TKxRemoteNode::Name() const {
  return Format("Remote link: node %u, peer %s", node_id_, peer_address_);
}

}  // namespace tav
