#pragma once

#include <functional>

#include "runtime/tasks/kx_scheduler.h"

namespace tav::test {

// The bound of a wait for a simulated drive's services to go through a start, a shut-down or a
// loss: many times what that takes under the sanitizers on a machine loaded on every core, so
// that it ends only a test whose event never comes.
constexpr int kDriveServicesWaitMs = 60000;

// Steps a scheduler without a thread until done() holds; false when it does not within
// timeout_ms (time-outs and sleeps end on the timer thread meanwhile).
bool PumpUntil(TKxScheduler& scheduler, const std::function<bool()>& done, int timeout_ms = 5000);

// Waits until done() holds, as set by other threads; false when it does not within timeout_ms.
bool WaitUntil(const std::function<bool()>& done, int timeout_ms = 5000);

}  // namespace tav::test
