#pragma once

#include <cstdint>

#include "comm/ports/rs_driver.h"

namespace tav {

class TVeskServer;

// Registers the ports the program offers with the server, in their order: the serial ports
// "COM1" to "COM8", all at one speed, and "CAN".
void RegisterVeskPorts(TVeskServer& server, int32_t baud_rate = kRsDefaultBaudRate);

}  // namespace tav
