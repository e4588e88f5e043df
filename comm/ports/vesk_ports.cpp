/*
 * Creates a driver for each port name and hands its ownership to the server, the serial ports
 * first.
 */
#include "comm/ports/vesk_ports.h"

#include <memory>

#include "comm/can/can_driver.h"
#include "comm/server/vesk_server.h"
#include "runtime/text/format.h"

namespace tav {

void RegisterVeskPorts(TVeskServer& server, int32_t baud_rate, uint16_t eth_drive_port) {
  for (int32_t port = 1; port <= kRsPortCount; ++port) {
    server.RegisterPort(Format("COM%d", port), std::make_unique<TRsDriver>(port, baud_rate));
  }
  // The caller's baud_rate stops at the COM ports: the gateways run at kVp1BaudRate whatever was
  // passed.
  server.RegisterPort("OVP1", std::make_unique<TVp1Driver>(1, kVp1BaudRate));
  server.RegisterPort("OVP2", std::make_unique<TVp1Driver>(2, kVp1BaudRate));
  server.RegisterPort("CAN", std::make_unique<TCANDriver>());
  server.RegisterPort("ETH", std::make_unique<TETHDriver>(eth_drive_port));
}

}  // namespace tav
