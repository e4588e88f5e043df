#include "tests/support/manual_timer_clock.h"

#include "runtime/tasks/kx_clock.h"
#include "runtime/tasks/kx_timer.h"

namespace tav::test {

ManualTimerClock::ManualTimerClock() : now_(KxGetMilliseconds()) {
  TimerQueue().SetClock([this] { return now_.load(); });
}

ManualTimerClock::~ManualTimerClock() { TimerQueue().SetClock(nullptr); }

void ManualTimerClock::Advance(int64_t ms) {
  now_ += ms;
  TimerQueue().ClockMoved();
}

}  // namespace tav::test
