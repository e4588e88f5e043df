#pragma once

#include <functional>
#include <string>

#include "runtime/messages/kx_queue.h"
#include "runtime/tasks/kx_task.h"

namespace tav {

class TKxScheduler;

// Carries telegrams from the thread that receives them to a driver's scheduler: Put queues one
// from any thread, and the task hands each to the handler in turn, one per step, at the priority
// of the port drivers' deliveries.
class TDeliveryTask {
 public:
  using Handler = std::function<void(const std::string& telegram)>;

  TDeliveryTask(TKxScheduler& scheduler, const std::string& name, Handler deliver);
  TDeliveryTask(const TDeliveryTask&) = delete;
  TDeliveryTask& operator=(const TDeliveryTask&) = delete;

  void Put(const std::string& telegram);

 private:
  void Deliver(TKxTask& task);

  const Handler deliver_;
  TKxQueue queue_;
  TKxTask task_;  // after the queue: it waits on it
};

}  // namespace tav
