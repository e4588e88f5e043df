/*
 * Polls a condition until a deadline, running scheduler steps or sleeping in between. The
 * condition is asked before the deadline is checked, so one that already holds succeeds even with
 * a time-out of 0.
 */
#include "tests/support/pump.h"

#include <thread>

#include "runtime/tasks/kx_clock.h"

namespace tav::test {

bool PumpUntil(TKxScheduler& scheduler, const std::function<bool()>& done, int timeout_ms) {
  const int64_t deadline = KxGetMilliseconds() + timeout_ms;
  while (!done()) {
    if (KxGetMilliseconds() > deadline) return false;
    if (scheduler.ReadyCount() > 0) {
      scheduler.RunStep();
    } else {
      // With no task ready, sleeping leaves the processor to other threads.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  return true;
}

bool WaitUntil(const std::function<bool()>& done, int timeout_ms) {
  const int64_t deadline = KxGetMilliseconds() + timeout_ms;
  while (!done()) {
    if (KxGetMilliseconds() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

}  // namespace tav::test
