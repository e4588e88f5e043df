#include "runtime/kx_queue.h"

#include <utility>

#include "runtime/exception.h"
#include "runtime/kx_message.h"
#include "runtime/kx_message_dispatcher.h"
#include "runtime/kx_message_pool.h"
#include "runtime/kx_task.h"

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
    std::lock_guard guard(lock_);
    if (message->link_) throw Exception("PutMessage Error");
    (last_ ? last_->link_ : first_) = message;
    last_ = message;
    count_.fetch_add(1);
  }
  // A task that begins to wait announces itself before it tests the count, and this put counts
  // before it looks for waiters: one of the two sees the other, so no wake-up is lost.
  if (!may_have_waiters_.load()) return;
  std::lock_guard guard(KxWaitLock());
  if (Head()) ReleaseTask(*Head(), wrDone);
  may_have_waiters_.store(Head() != nullptr);
}

TKxMessage* TKxQueue::GetMessage() {
  std::lock_guard guard(lock_);
  if (!first_) return nullptr;
  TKxMessage* message = std::exchange(first_, first_->link_);
  if (!first_) last_ = nullptr;
  message->link_ = nullptr;
  --count_;
  return message;
}

void TKxQueue::Wait(TKxTask& task, int32_t timeout_ms) {
  if (count_.load() > 0) {  // nothing to wait for; taking a message does not need the wait lock
    SetWaitResult(task, wrDone);
    return;
  }
  std::lock_guard guard(KxWaitLock());
  may_have_waiters_.store(true);
  if (count_.load() > 0) {
    SetWaitResult(task, wrDone);
  } else if (timeout_ms == KxNoWait) {
    SetWaitResult(task, wrNotAvailable);
  } else {
    SuspendTask(task, timeout_ms);
  }
}

}  // namespace tav
