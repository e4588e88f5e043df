/*
 * Joins seconds and nanoseconds, rounded down: 2 s and 1999999 ns give 2001.
 */
#include "runtime/tasks/kx_clock.h"

#include <ctime>

namespace tav {

int64_t KxGetMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace tav
