/*
 * Checks when and in what order timers fire, and how they behave when they are set again, stopped
 * or freed. The fixture tests use a manual clock, so due times and remaining times can be compared
 * exactly, while the plain tests run on real time. Handlers run on a timer thread, not on the
 * test's thread. A test therefore moves the clock or sets a timer, polls until the expected
 * firings have been logged and only then looks at their order.
 */
#include "runtime/tasks/kx_timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/exception.h"
#include "tests/support/debug_capture.h"
#include "tests/support/manual_timer_clock.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

using namespace std::chrono_literals;

// Records the order in which named timers fire.
class FiringLog {
 public:
  // Handlers call this on the timer thread while the test thread reads the names, hence the lock.
  void Add(const std::string& name) {
    std::lock_guard guard(lock_);
    names_.push_back(name);
  }
  std::vector<std::string> Names() {
    std::lock_guard guard(lock_);
    return names_;
  }
  // Polls copies of the list, so the lock is free between two looks and handlers can go on adding.
  // More firings than asked for also end the wait; tests that need an exact number compare the
  // whole list afterwards.
  bool WaitFor(size_t count) {
    return test::WaitUntil([&] { return Names().size() >= count; });
  }

 private:
  std::mutex lock_;
  std::vector<std::string> names_;
};

// Timers on a clock that the test moves on.
class ManualTimerTest : public ::testing::Test {
 protected:
  // The handler keeps its own copy of the name but points to the fixture's log. The timers are
  // locals of the test body, so they are gone before the log is.
  void Name(TKxTimer& timer, const std::string& name) {
    timer.OnTimer = [this, name] { log_.Add(name); };
  }

  test::ManualTimerClock clock_;
  FiringLog log_;
};

TEST_F(ManualTimerTest, TimersFireInTheOrderOfTheirDueTimes) {
  TKxTimer t30, t10, t20;
  Name(t30, "30");
  Name(t10, "10");
  Name(t20, "20");
  // Set in the order 30, 10, 20, so that neither the order of setting nor its reverse gives the
  // expected 10, 20, 30.
  t30.SetTimer(false, true, 30);
  t10.SetTimer(false, true, 10);
  t20.SetTimer(false, true, 20);
  EXPECT_EQ(t30.RemainingTime(), 30);
  EXPECT_EQ(t10.RemainingTime(), 10);
  clock_.Advance(30);
  ASSERT_TRUE(log_.WaitFor(3));
  EXPECT_EQ(log_.Names(), (std::vector<std::string>{"10", "20", "30"}));
}

TEST_F(ManualTimerTest, EqualDueTimesFireInTheOrderSet) {
  std::vector<std::unique_ptr<TKxTimer>> timers;
  for (int i = 0; i < 5; ++i) {
    timers.push_back(std::make_unique<TKxTimer>());
    Name(*timers.back(), std::to_string(i));
    timers.back()->SetTimer(false, true, 5);
  }
  clock_.Advance(5);
  ASSERT_TRUE(log_.WaitFor(5));
  EXPECT_EQ(log_.Names(), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}

TEST_F(ManualTimerTest, ZeroAndNegativeIntervalsFireAtOnce) {
  TKxTimer later, zero, negative;
  Name(later, "later");
  Name(zero, "zero");
  Name(negative, "negative");
  later.SetTimer(false, true, 200);
  zero.SetTimer(false, true, 0);
  negative.SetTimer(false, true, -100);
  ASSERT_TRUE(log_.WaitFor(2));  // while the clock stands still
  std::vector<std::string> names = log_.Names();
  // Sorted because the test leaves open which of the two fires first.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"negative", "zero"}));
  EXPECT_EQ(later.RemainingTime(), 200);
  clock_.Advance(200);
  ASSERT_TRUE(log_.WaitFor(3));
  EXPECT_EQ(log_.Names().back(), "later");
}

TEST_F(ManualTimerTest, PeriodicTimerKeepsItsPeriodCountedFromEachFiring) {
  TKxTimer timer;
  Name(timer, "tick");
  timer.SetTimer(true, true, 40);
  clock_.Advance(40);
  ASSERT_TRUE(log_.WaitFor(1));
  EXPECT_EQ(timer.RemainingTime(), 40);
  // Fired 60 ms late, it fires once and counts the next period from then: no catching up.
  clock_.Advance(100);
  // Counted from the start, the second firing was due at 80 but came at 140. The next is due at
  // 180, so at 179 there is 1 ms left.
  ASSERT_TRUE(log_.WaitFor(2));
  EXPECT_EQ(timer.RemainingTime(), 40);
  clock_.Advance(39);
  EXPECT_EQ(timer.RemainingTime(), 1);
  clock_.Advance(1);
  ASSERT_TRUE(log_.WaitFor(3));
  timer.Stop();
  EXPECT_EQ(log_.Names().size(), 3u);
}

TEST_F(ManualTimerTest, SettingAQueuedTimerAgainRequeuesItOnce) {
  TKxTimer timer, fence;
  Name(timer, "fired");
  Name(fence, "fence");
  timer.Stop();  // not queued: nothing
  timer.SetTimer(false, true, 200);
  timer.SetTimer(false, true, 300);
  fence.SetTimer(false, true, 300);  // set last, it fires after every firing due no later
  EXPECT_TRUE(timer.Queued());
  EXPECT_EQ(timer.RemainingTime(), 300);
  clock_.Advance(300);
  ASSERT_TRUE(log_.WaitFor(2));
  // Had the entry for 200 stayed in the queue, a second "fired" would stand before "fence".
  EXPECT_EQ(log_.Names(), (std::vector<std::string>{"fired", "fence"}));
  EXPECT_FALSE(timer.Queued());
  EXPECT_EQ(timer.RemainingTime(), 0);
}

// The clock has caught up once every timer due at its time has fired and returned: not while a
// due timer's handler runs; a timer due later does not count.
TEST_F(ManualTimerTest, TheClockHasCaughtUpOnceEveryDueTimerHasFired) {
  std::atomic<bool> in_handler{false};
  std::atomic<bool> release{false};
  TKxTimer held, later;
  held.OnTimer = [&] {
    in_handler = true;
    while (!release) std::this_thread::sleep_for(1ms);
  };
  Name(later, "later");
  held.SetTimer(false, true, 100);
  later.SetTimer(false, true, 200);
  // Both timers are queued, but neither is due yet, and only due ones count.
  EXPECT_TRUE(clock_.CaughtUp());
  clock_.Advance(100);
  // Without this wait the next check could run before the handler has begun.
  ASSERT_TRUE(test::WaitUntil([&] { return in_handler.load(); }));
  EXPECT_FALSE(clock_.CaughtUp());
  release = true;
  EXPECT_TRUE(test::WaitUntil([&] { return clock_.CaughtUp(); }));
  EXPECT_TRUE(later.Queued());
  EXPECT_TRUE(log_.Names().empty());
}

TEST(TimerTest, NewHeadWakesTheThreadWaitingForALaterTimer) {
  FiringLog log;
  TKxTimer late, early;
  late.OnTimer = [&] { log.Add("late"); };
  early.OnTimer = [&] { log.Add("early"); };
  // About 17 minutes ahead, so "early" can be logged in time only if setting it cuts short the
  // wait for this one.
  late.SetTimer(false, true, 1000000);
  std::this_thread::sleep_for(10ms);  // the thread now sleeps until the late one, most likely
  early.SetTimer(false, true, 10);
  ASSERT_TRUE(log.WaitFor(1));  // far below the late one's time
  EXPECT_EQ(log.Names()[0], "early");
  EXPECT_TRUE(late.Queued());
}

TEST(TimerTest, AHandlerThatThrowsDoesNotStopTheTimerThread) {
  test::DebugCapture capture;
  FiringLog log;
  TKxTimer faulty, healthy;
  faulty.OnTimer = [] { throw Exception("handler failed"); };
  healthy.OnTimer = [&] { log.Add("healthy"); };
  faulty.SetTimer(false, true, 0);
  // Due 10 ms after the faulty one, so it can fire only if the timer thread has survived the
  // exception. By then the message has been captured as well.
  healthy.SetTimer(false, true, 10);
  ASSERT_TRUE(log.WaitFor(1));
  ASSERT_FALSE(capture.Lines().empty());
  EXPECT_NE(capture.Lines()[0].find("handler failed"), std::string::npos);
}

TEST(TimerTest, FreeingATimerWhileItsHandlerRunsWaitsForTheHandler) {
  std::atomic<bool> in_handler{false};
  std::atomic<bool> handler_done{false};
  auto timer = std::make_unique<TKxTimer>();
  timer->OnTimer = [&] {
    in_handler = true;
    std::this_thread::sleep_for(30ms);
    handler_done = true;
  };
  timer->SetTimer(false, true, 0);
  while (!in_handler) std::this_thread::sleep_for(1ms);
  // Destroys the timer during the handler's 30 ms sleep. The flag is checked right after, so it is
  // set only if the destructor has waited for the handler to return.
  timer.reset();
  EXPECT_TRUE(handler_done);
}

TEST(TimerTest, AHandlerMayFreeItsOwnTimer) {
  std::atomic<bool> freed{false};
  auto* timer = new TKxTimer;
  timer->OnTimer = [&freed, &timer] {
    // The reference is copied to the stack, since the captures are destroyed by the delete. The
    // flag itself belongs to the test and outlives both.
    std::atomic<bool>& flag = freed;  // the closure goes with the timer
    delete timer;
    flag = true;
  };
  // Periodic with an interval of 0, the timer would be due again at once, so the delete must also
  // keep it from firing a second time.
  timer->SetTimer(true, true, 0);
  EXPECT_TRUE(test::WaitUntil([&] { return freed.load(); }));
}

}  // namespace
}  // namespace tav
