#pragma once

#include <atomic>
#include <cstdint>

namespace tav::test {

// Puts the timer queue on a clock that stands still until the test moves it on, so that timers
// and time-outs fire when the test says, whatever the speed of the machine. It starts at the
// monotonic clock's time; the monotonic clock returns when it goes.
class ManualTimerClock {
 public:
  ManualTimerClock();
  ~ManualTimerClock();
  ManualTimerClock(const ManualTimerClock&) = delete;
  ManualTimerClock& operator=(const ManualTimerClock&) = delete;

  void Advance(int64_t ms);

 private:
  std::atomic<int64_t> now_;
};

}  // namespace tav::test
