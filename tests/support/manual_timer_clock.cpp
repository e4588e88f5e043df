/*
 * Feeds the timer queue from now_ and tells it of each move with ClockMoved; now_ is atomic
 * because other threads may read it.
 */
#include "tests/support/manual_timer_clock.h"

#include "runtime/tasks/kx_clock.h"
#include "runtime/tasks/kx_timer.h"
#include "tests/support/pump.h"

namespace tav::test {

ManualTimerClock::ManualTimerClock() : now_(KxGetMilliseconds()) {
  TimerQueue().SetClock([this] { return now_.load(); });
}

ManualTimerClock::~ManualTimerClock() { TimerQueue().SetClock(nullptr); }

void ManualTimerClock::Advance(int64_t ms) {
  now_ += ms;
  TimerQueue().ClockMoved();
}

bool ManualTimerClock::CaughtUp() const { return !TimerQueue().Lagging(); }

bool ManualTimerClock::AdvanceUntil(int64_t ms, const std::function<bool()>& done) {
  // The clock moves before each check, so at least once even if done() already holds.
  return WaitUntil([&] {
    Advance(ms);
    return done();
  });
}

}  // namespace tav::test
