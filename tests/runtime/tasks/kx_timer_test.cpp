#include "runtime/tasks/kx_timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/exception.h"
#include "runtime/tasks/kx_clock.h"
#include "tests/support/debug_capture.h"

namespace tav {
namespace {

using namespace std::chrono_literals;

// Records the order in which named timers fire.
class FiringLog {
 public:
  void Add(const std::string& name) {
    std::lock_guard guard(lock_);
    names_.push_back(name);
  }
  std::vector<std::string> Names() {
    std::lock_guard guard(lock_);
    return names_;
  }
  bool WaitFor(size_t count) {
    for (int i = 0; i < 1000; ++i) {
      if (Names().size() >= count) return true;
      std::this_thread::sleep_for(2ms);
    }
    return false;
  }

 private:
  std::mutex lock_;
  std::vector<std::string> names_;
};

TEST(TimerTest, TimersFireInTheOrderOfTheirDueTimes) {
  FiringLog log;
  TKxTimer t30, t10, t20;
  t30.OnTimer = [&] { log.Add("30"); };
  t10.OnTimer = [&] { log.Add("10"); };
  t20.OnTimer = [&] { log.Add("20"); };
  // Ten times the 30, 10 and 20 ms, so that a loaded machine pausing between the calls cannot
  // swap the due times.
  t30.SetTimer(false, true, 300);
  t10.SetTimer(false, true, 100);
  t20.SetTimer(false, true, 200);
  ASSERT_TRUE(log.WaitFor(3));
  EXPECT_EQ(log.Names(), (std::vector<std::string>{"10", "20", "30"}));
}

TEST(TimerTest, EqualDueTimesFireInTheOrderSet) {
  FiringLog log;
  std::vector<std::unique_ptr<TKxTimer>> timers;
  for (int i = 0; i < 5; ++i) {
    timers.push_back(std::make_unique<TKxTimer>());
    timers.back()->OnTimer = [&log, i] { log.Add(std::to_string(i)); };
  }
  // Hold the queue's head far away so that all five land in one list before any fires.
  TKxTimer gate;
  gate.SetTimer(false, true, 1000000);
  for (auto& timer : timers) timer->SetTimer(false, true, -5);
  ASSERT_TRUE(log.WaitFor(5));
  EXPECT_EQ(log.Names(), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}

TEST(TimerTest, ZeroAndNegativeIntervalsFireAtOnce) {
  FiringLog log;
  TKxTimer later, zero, negative;
  later.OnTimer = [&] { log.Add("later"); };
  zero.OnTimer = [&] { log.Add("zero"); };
  negative.OnTimer = [&] { log.Add("negative"); };
  // Ahead of a timer set before them and due in 200 ms: no bound on the clock, which a loaded
  // machine can overrun.
  later.SetTimer(false, true, 200);
  zero.SetTimer(false, true, 0);
  negative.SetTimer(false, true, -100);
  ASSERT_TRUE(log.WaitFor(3));
  EXPECT_EQ(log.Names().back(), "later");
}

TEST(TimerTest, PeriodicTimerKeepsItsPeriodCountedFromEachFiring) {
  std::mutex lock;
  std::vector<int64_t> firings;
  TKxTimer timer;
  timer.OnTimer = [&] {
    std::lock_guard guard(lock);
    firings.push_back(KxGetMilliseconds());
    std::this_thread::sleep_for(10ms);  // a handler that takes time
  };
  timer.SetTimer(true, true, 40);
  for (int i = 0; i < 500; ++i) {
    std::this_thread::sleep_for(10ms);
    std::lock_guard guard(lock);
    if (firings.size() >= 4) break;
  }
  timer.Stop();
  std::lock_guard guard(lock);
  ASSERT_GE(firings.size(), 4u);
  for (size_t i = 1; i < firings.size(); ++i) {
    EXPECT_GE(firings[i] - firings[i - 1], 39);  // no catching up after a slow handler
  }
}

TEST(TimerTest, SettingAQueuedTimerAgainRequeuesItOnce) {
  FiringLog log;
  TKxTimer timer;
  timer.OnTimer = [&] { log.Add("fired"); };
  timer.Stop();  // not queued: nothing
  // Far enough from now that a loaded machine does not see the first one fire in between.
  timer.SetTimer(false, true, 200);
  timer.SetTimer(false, true, 300);
  EXPECT_TRUE(timer.Queued());
  EXPECT_GT(timer.RemainingTime(), 100);
  ASSERT_TRUE(log.WaitFor(1));
  std::this_thread::sleep_for(40ms);
  EXPECT_EQ(log.Names().size(), 1u);
  EXPECT_FALSE(timer.Queued());
  EXPECT_EQ(timer.RemainingTime(), 0);
}

TEST(TimerTest, NewHeadWakesTheThreadWaitingForALaterTimer) {
  FiringLog log;
  TKxTimer late, early;
  late.OnTimer = [&] { log.Add("late"); };
  early.OnTimer = [&] { log.Add("early"); };
  late.SetTimer(false, true, 10000);
  std::this_thread::sleep_for(10ms);  // the thread now sleeps until the late one
  const int64_t start = KxGetMilliseconds();
  early.SetTimer(false, true, 10);
  ASSERT_TRUE(log.WaitFor(1));
  EXPECT_LT(KxGetMilliseconds() - start, 2000);  // far below the late one's 10 s
  EXPECT_EQ(log.Names()[0], "early");
}

TEST(TimerTest, AHandlerThatThrowsDoesNotStopTheTimerThread) {
  test::DebugCapture capture;
  FiringLog log;
  TKxTimer faulty, healthy;
  faulty.OnTimer = [] { throw Exception("handler failed"); };
  healthy.OnTimer = [&] { log.Add("healthy"); };
  faulty.SetTimer(false, true, 0);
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
  timer.reset();
  EXPECT_TRUE(handler_done);
}

TEST(TimerTest, AHandlerMayFreeItsOwnTimer) {
  std::atomic<bool> freed{false};
  auto* timer = new TKxTimer;
  timer->OnTimer = [&freed, &timer] {
    std::atomic<bool>& flag = freed;  // the closure goes with the timer
    delete timer;
    flag = true;
  };
  timer->SetTimer(true, true, 0);
  for (int i = 0; i < 500 && !freed; ++i) std::this_thread::sleep_for(2ms);
  EXPECT_TRUE(freed);
}

}  // namespace
}  // namespace tav
