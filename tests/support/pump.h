#pragma once

#include <functional>

#include "runtime/tasks/kx_scheduler.h"

namespace tav::test {

// Steps a scheduler without a thread until done() holds; false when it does not within
// timeout_ms (time-outs and sleeps end on the timer thread meanwhile).
bool PumpUntil(TKxScheduler& scheduler, const std::function<bool()>& done, int timeout_ms = 5000);

// Waits until done() holds, as set by other threads; false when it does not within timeout_ms.
bool WaitUntil(const std::function<bool()>& done, int timeout_ms = 5000);

}  // namespace tav::test
