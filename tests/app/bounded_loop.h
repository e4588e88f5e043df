#pragma once

#include <chrono>
#include <functional>

namespace tav::test {

// Many times what the longest wait of the program's tests takes under the sanitizers on a loaded
// machine, and less than a test's time-out.
inline constexpr std::chrono::seconds kLoopBound{60};

// Runs the application's loop until done holds, or the loop ends, or kLoopBound has gone by:
// an event that never comes then fails its test with a reason instead of hanging until the
// test's time-out. Whether done held.
bool RunLoopBounded(const std::function<bool()>& done);

}  // namespace tav::test
