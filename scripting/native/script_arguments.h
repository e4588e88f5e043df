#pragma once

#include <cstdint>

#include "script/native/context_interface_implementation.h"

namespace tav {

// An integer argument that the program keeps in a 32-bit field: its low 32 bits.
inline int32_t PopInt32(TContextInterfaceImplementation& context) {
  return static_cast<int32_t>(static_cast<uint32_t>(context.PopInteger()));
}

// An integer argument that must lie in [min, max], where a cut would turn it into another; else
// "<method>: <value> is out of range <min>..<max>", the argument popped.
int64_t PopInRange(TContextInterfaceImplementation& context, const char* method, int64_t min,
                   int64_t max);

}  // namespace tav
