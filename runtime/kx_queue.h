#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "runtime/kx_message_node.h"
#include "runtime/kx_task_control.h"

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
  int32_t MessageCount() const { return count_; }
  TKxMessageNode* Node() const { return node_.get(); }

  void Wait(TKxTask& task, int32_t timeout_ms) override;

 private:
  std::mutex lock_;  // the message list; never held while the wait lock is taken
  TKxMessage* first_ = nullptr;
  TKxMessage* last_ = nullptr;
  std::atomic<int32_t> count_{0};
  // False only while no task waits; a put skips the wait lock then. Stays true after a time-out
  // or stop until the next put finds the ring empty.
  std::atomic<bool> may_have_waiters_{false};
  std::unique_ptr<TKxMessageNode> node_;
};

}  // namespace tav
