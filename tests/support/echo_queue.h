#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/messages/kx_queue.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/tasks/kx_task.h"

namespace tav::test {

// A queue whose task, on a scheduler thread of its own, answers every message with its text,
// addressed with SetReplyTo, as the program's servers answer requests. It notes the source
// domain of each message.
class EchoQueue {
 public:
  EchoQueue();  // logs on to MessageDispatcher as the next plain node
  ~EchoQueue();
  EchoQueue(const EchoQueue&) = delete;
  EchoQueue& operator=(const EchoQueue&) = delete;

  uint16_t Index() const { return queue_.Node()->Index(); }
  std::vector<uint8_t> SourceDomains() const;

 private:
  void Step(TKxTask& task);

  std::unique_ptr<TKxScheduler> scheduler_ = std::make_unique<TKxScheduler>("EchoQueue");
  TKxQueue queue_;
  TKxTask task_{*scheduler_, "EchoQueue"};
  mutable std::mutex lock_;
  std::vector<uint8_t> source_domains_;
};

}  // namespace tav::test
