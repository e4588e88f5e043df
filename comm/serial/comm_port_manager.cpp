/*
 * Holds the global pointer through which the program reaches its serial port manager.
 */
#include "comm/serial/comm_port_manager.h"

namespace tav {

TCommPortManager* CommPortManager = nullptr;

}  // namespace tav
