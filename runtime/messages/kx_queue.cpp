#include "runtime/messages/kx_queue.h"

#include <mutex>
#include <utility>

#include "runtime/exception.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_dispatcher.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/tasks/kx_task.h"

namespace tav {

TKxQueue::~TKxQueue() {
  node_.reset();
  while (TKxMessage* message = GetMessage()) KxReleaseMessage(message);
}

TKxMessageNode& TKxQueue::LogOn(uint8_t domain) {
  if (node_) throw Exception("TKxQueue.LogOn: Queue is already logged on");
  if (!MessageDispatcher) throw Exception("Message dispatcher not created!");
  auto node = std::make_unique<TKxMessageNode>();
  node->OnMsgEvent = [this](TKxMessage* message) { PutMessage(message); };
  node->LogOn(*MessageDispatcher, domain);
  node_ = std::move(node);
  return *node_;
}

void TKxQueue::LogOff() {
  if (!node_) throw Exception("TKxQueue.LogOff: Queue is not logged on");
  node_.reset();
}

void TKxQueue::SendMessage(TKxMessage* message) {
  if (!node_) {
    KxReleaseMessage(message);
    throw Exception("TKxQueue.SendMessage: Queue is not logged on");
  }
  node_->SendMessage(message);
}

void TKxQueue::PutMessage(TKxMessage* message) {
  {
    std::lock_guard guard(incoming_.lock);
    if (message->link_) throw Exception("PutMessage Error");
    (incoming_.last ? incoming_.last->link_ : incoming_.first) = message;
    incoming_.last = message;
    incoming_.count.fetch_add(1);
  }
  // A task that begins to wait announces itself before it counts the messages, and a put counts
  // before it looks for waiters: one of the two sees the other, so no wake-up is lost.
  if (!incoming_.may_have_waiters.load()) return;
  std::lock_guard guard(KxWaitLock());
  if (Head()) ReleaseTask(*Head(), wrDone);
  incoming_.may_have_waiters.store(Head() != nullptr);
}

TKxMessage* TKxQueue::GetMessage() {
  std::lock_guard guard(outgoing_.lock);
  if (!outgoing_.first) {
    std::lock_guard incoming_guard(incoming_.lock);
    outgoing_.first = std::exchange(incoming_.first, nullptr);
    incoming_.last = nullptr;
    // Counted in before counted out: the total never reads 0 while messages move over.
    const int32_t moved = incoming_.count.load();
    outgoing_.count.fetch_add(moved);
    incoming_.count.fetch_sub(moved);
  }
  TKxMessage* message = outgoing_.first;
  if (!message) return nullptr;
  outgoing_.first = std::exchange(message->link_, nullptr);
  outgoing_.count.fetch_sub(1);
  return message;
}

int32_t TKxQueue::MessageCount() const {
  // Incoming first: a move adds to the outgoing count before it takes from the incoming one.
  const int32_t incoming = incoming_.count.load();
  return incoming + outgoing_.count.load();
}

void TKxQueue::Wait(TKxTask& task, int32_t timeout_ms) {
  // Taking a message needs no wait lock, so a queued message completes the wait without it.
  if (outgoing_.count.load() > 0 || MessageCount() > 0) {
    SetWaitResult(task, wrDone);
    return;
  }
  std::lock_guard guard(KxWaitLock());
  incoming_.may_have_waiters.store(true);
  if (MessageCount() > 0) {
    SetWaitResult(task, wrDone);
  } else if (timeout_ms == KxNoWait) {
    SetWaitResult(task, wrNotAvailable);
  } else {
    SuspendTask(task, timeout_ms);
  }
}

}  // namespace tav
