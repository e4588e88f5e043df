#pragma once

#include <cstdint>
#include <string>

#include "comm/can/can_collector.h"
#include "comm/ports/delivery_task.h"

namespace tav {

class TKxScheduler;
class TPortDriver;

// The receiver of one claimed node: the port thread collects the node's frames and queues each
// whole telegram; the task "CANSlave.Create" hands it to the driver's channel of the node.
class TCANSlave {
 public:
  TCANSlave(uint8_t node, TPortDriver& driver, TKxScheduler& scheduler);

  // On the port thread, inside the CAN port's lock.
  TCanCollector& Collector() { return collector_; }
  void Deliver(const std::string& telegram) { delivery_.Put(telegram); }

 private:
  const uint8_t node_;
  TPortDriver& driver_;
  TCanCollector collector_;
  TDeliveryTask delivery_;  // last: its steps use the rest
};

}  // namespace tav
