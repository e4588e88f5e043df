/*
 * Ties one node's delivery task to the driver: each queued telegram ends in DoReceive with the
 * node's number.
 */
#include "comm/can/can_slave.h"

#include "comm/ports/port_driver.h"

namespace tav {

TCANSlave::TCANSlave(uint8_t node, TPortDriver& driver, TKxScheduler& scheduler)
    : node_(node),
      driver_(driver),
      delivery_(scheduler, "CANSlave.Create",
                [this](const std::string& telegram) { driver_.DoReceive(node_, telegram); }) {}

}  // namespace tav
