#pragma once

#include <cstdint>

#include "comm/eth/eth_driver.h"
#include "comm/gateway/vp1_driver.h"
#include "comm/ports/rs_driver.h"

namespace tav {

class TVeskServer;

// Registers the ports the program offers with the server, in their order: the serial ports
// "COM1" to "COM8", all at one speed, the gateways "OVP1" and "OVP2" to first-generation drives
// on serial ports 1 and 2, "CAN", and "ETH" to drives that take telegrams on one UDP port.
void RegisterVeskPorts(TVeskServer& server, int32_t baud_rate = kRsDefaultBaudRate,
                       uint16_t eth_drive_port = kEthDrivePort);

}  // namespace tav
