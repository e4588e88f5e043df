#pragma once

#include <cstdint>
#include <string>

#include "runtime/messages/kx_queue.h"
#include "runtime/tasks/kx_task.h"

namespace tav {

class TETHDriver;
class TKxScheduler;

// Delivers the telegrams of one claimed drive address: the listener thread queues them, the task
// "ETHSlave.Create" hands them to the driver's channel at the address's current place.
class TETHSlave {
 public:
  TETHSlave(uint32_t address, TETHDriver& driver, TKxScheduler& scheduler);
  TETHSlave(const TETHSlave&) = delete;
  TETHSlave& operator=(const TETHSlave&) = delete;

  void Put(const std::string& telegram);  // any thread

 private:
  void Deliver(TKxTask& task);

  const uint32_t address_;
  TETHDriver& driver_;
  TKxQueue queue_;
  TKxTask task_;  // after the queue: it waits on it
};

}  // namespace tav
