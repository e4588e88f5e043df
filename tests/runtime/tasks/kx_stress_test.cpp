/*
 * Puts 64 tasks on one scheduler, each waiting again and again for 1 ms on a signal of its own,
 * while two plain threads pulse signals picked at random. Handlers count the suspensions and
 * resumptions of each task, and a task terminates itself after its last wait. The test thread
 * polls for the end, joins the pulsing threads, destroys the scheduler and then compares the
 * counts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "runtime/tasks/kx_scheduler.h"
#include "runtime/tasks/kx_task_control.h"
#include "tests/support/debug_capture.h"

namespace tav {
namespace {

// Tasks wait with 1 ms time-outs on signals that two threads set and clear at random, so
// releases race against time-outs. Every suspension must be ended by exactly one resume.
TEST(WaitStressTest, ReleasesRacingTimeOutsResumeEveryTaskExactlyOnce) {
  constexpr int kTasks = 64;
  constexpr int kWaitsPerTask = 150;
  test::DebugCapture capture;
  auto scheduler = std::make_unique<TKxScheduler>("Stress");

  struct Waiter {
    TKxSignal signal;
    std::unique_ptr<TKxTask> task;
    int waits = 0;
    int suspends = 0;  // both counted under the wait lock
    int resumes = 0;
    std::atomic<bool> unexpected_result{false};
  };
  std::vector<std::unique_ptr<Waiter>> waiters;
  std::atomic<int> finished{0};
  for (int i = 0; i < kTasks; ++i) {
    auto w = std::make_unique<Waiter>();
    w->task = std::make_unique<TKxTask>(*scheduler, "W" + std::to_string(i));
    Waiter* self = w.get();
    w->task->OnSuspend = [self](TKxTask&) { ++self->suspends; };
    w->task->OnResume = [self](TKxTask&) { ++self->resumes; };
    w->task->OnExecute = [self, &finished](TKxTask& t) {
      if (self->waits > 0 && t.WaitResult() != wrDone && t.WaitResult() != wrTimeout) {
        self->unexpected_result = true;
      }
      // The values 0 to 149 each begin a wait and the step that sees 150 terminates, so a task
      // makes exactly 150 waits in 151 steps.
      if (self->waits++ == kWaitsPerTask) {
        t.Terminate();
        ++finished;
        return;
      }
      t.WaitFor(self->signal, 1);
    };
    waiters.push_back(std::move(w));
  }

  std::atomic<bool> stop{false};
  auto releaser = [&](unsigned seed) {
    std::mt19937 random(seed);
    while (!stop) {
      Waiter& w = *waiters[random() % kTasks];
      w.signal.SetSignal(true);
      w.signal.SetSignal(false);
    }
  };
  std::thread first(releaser, 1), second(releaser, 2);
  for (auto& w : waiters) w->task->Start();
  // Gives up after 3000 rounds of 5 ms, about 15 s, so a lost resume fails the checks below
  // instead of hanging the test.
  for (int i = 0; i < 3000 && finished < kTasks; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  stop = true;
  first.join();
  second.join();
  scheduler.reset();

  EXPECT_EQ(finished, kTasks);
  for (auto& w : waiters) {
    EXPECT_EQ(w->suspends, w->resumes) << w->task->Name();
    EXPECT_FALSE(w->unexpected_result) << w->task->Name();
    EXPECT_EQ(w->task->State(), tsTerminated);
  }
  // The streamed front() is evaluated only if the check fails, which means there is a line to
  // show.
  EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
}

}  // namespace
}  // namespace tav
