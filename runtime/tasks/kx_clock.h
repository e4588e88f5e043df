#pragma once

#include <cstdint>

namespace tav {

// Milliseconds of the monotonic clock; its zero point is the machine's start.
int64_t KxGetMilliseconds();

}  // namespace tav
