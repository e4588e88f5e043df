/*
 * Defines both variables with the values for a program that uses its own server.
 */
#include "comm/client/vesk_server_domain.h"

namespace tav {

uint8_t VeskServerDomain = 0;
TKxRemoteNode* VeskServerLink = nullptr;

}  // namespace tav
