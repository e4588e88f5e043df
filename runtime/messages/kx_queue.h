#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "runtime/messages/kx_message_node.h"
#include "runtime/tasks/kx_spin_lock.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav {

class TKxMessage;

// A message queue that is also a wait object: a task waits on it until a message is queued.
// Logged on to MessageDispatcher, it receives what is sent to its node index or domain. Put and
// Get from any thread.
class TKxQueue : public TKxTaskControl {
 public:
  TKxQueue() = default;
  // Logs off, gives messages still queued back to the pool, then releases waiting tasks.
  ~TKxQueue() override;

  TKxMessageNode& LogOn(uint8_t domain);  // domain 0: addressed by the node index it gets
  void LogOff();
  void SendMessage(TKxMessage* message);  // from this queue's address

  // Appends the message and releases the first waiting task (only that one).
  void PutMessage(TKxMessage* message);
  TKxMessage* GetMessage();  // the oldest, or nullptr
  int32_t MessageCount() const;
  TKxMessageNode* Node() const { return node_.get(); }

  void Wait(TKxTask& task, int32_t timeout_ms) override;

 private:
  // Puts append to the incoming list; gets take from the outgoing list and move the whole
  // incoming list over when it runs empty. Put and get thus meet once per batch, not once per
  // message, and each side's fields keep to a cache line of their own. Neither lock is held while
  // the wait lock is taken.
  struct alignas(64) TIncoming {
    TKxSpinLock lock;
    TKxMessage* first = nullptr;
    TKxMessage* last = nullptr;
    std::atomic<int32_t> count{0};
    // False only while no task waits, so that a put need not take the wait lock. It stays true
    // after a time-out or stop until the next put finds no waiter.
    std::atomic<bool> may_have_waiters{false};
  };
  struct alignas(64) TOutgoing {
    TKxSpinLock lock;
    TKxMessage* first = nullptr;
    std::atomic<int32_t> count{0};
  };

  TIncoming incoming_;
  TOutgoing outgoing_;
  std::unique_ptr<TKxMessageNode> node_;
};

}  // namespace tav
