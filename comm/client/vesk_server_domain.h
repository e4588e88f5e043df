#pragma once

#include <cstdint>

namespace tav {

class TKxRemoteNode;

// The message domain by which the drive connections reach the Vesk server: 0 for the server of
// this program, the remote link's domain while the program is the client of another one's.
extern uint8_t VeskServerDomain;
// That remote link while the program is a client, else nullptr.
extern TKxRemoteNode* VeskServerLink;

}  // namespace tav
