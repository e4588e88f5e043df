#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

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
  int64_t Now() const { return now_.load(); }
  // Every timer due at the clock's time has fired and its handler has returned: moving on now
  // keeps the order of what the timers start, however late the machine runs their thread.
  bool CaughtUp() const;
  // Moves the clock on by ms at a time until done() holds, for a time-out that is set only just
  // after the event the test saw; false when done() does not hold within the time WaitUntil
  // gives.
  bool AdvanceUntil(int64_t ms, const std::function<bool()>& done);

 private:
  std::atomic<int64_t> now_;
};

}  // namespace tav::test
