/*
 * Checks how waits on signals, semaphores and plain sleeps begin, end and report their result. The
 * scheduler has no thread of its own here: tasks advance only when the test calls RunStep or
 * pumps, while time-outs come from the timer thread. The fixture starts a task, runs the step that
 * begins its wait, and lets the test end that wait in some way. The task's next step then stores
 * the wait result and terminates the task.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "runtime/exception.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/tasks/kx_task_control.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

// A task whose first step waits on a wait object and whose next step records the result.
class WaitingTask : public TKxTask {
 public:
  // The wait object is captured by reference and first used when the task runs, so it must still
  // exist at that step.
  WaitingTask(TKxScheduler& scheduler, std::string name, TKxTaskControl& control, int32_t timeout)
      : TKxTask(scheduler, std::move(name)) {
    OnExecute = [this, &control, timeout](TKxTask&) {
      if (!waited_) {
        waited_ = true;
        WaitFor(control, timeout);
      } else if (result_ < 0) {
        // Read one step after WaitFor, because the handler returns first even if the wait suspends
        // the task. A result of -1 means that none has been stored yet, which works because wait
        // results are not negative.
        result_ = WaitResult();
        Terminate();
      }
    };
  }
  int result() const { return result_; }

 private:
  bool waited_ = false;
  int result_ = -1;
};

class WaitTest : public ::testing::Test {
 protected:
  // OnResume is set before the wait, as a time-out may end it on the timer thread at once.
  WaitingTask& Waiter(TKxTaskControl& control, int32_t timeout, const std::string& name = "W",
                      TKxTask::Handler on_resume = nullptr) {
    tasks_.push_back(std::make_unique<WaitingTask>(scheduler_, name, control, timeout));
    tasks_.back()->OnResume = std::move(on_resume);
    tasks_.back()->Start();
    // One step is enough because no other task is ready at this point: those made earlier are
    // suspended or have terminated.
    scheduler_.RunStep();  // the wait
    return *tasks_.back();
  }
  bool Finished(const WaitingTask& task) {
    return test::PumpUntil(scheduler_, [&] { return task.result() >= 0; });
  }

  // Declared before the tasks, so it is destroyed after them.
  TKxScheduler scheduler_;
  std::vector<std::unique_ptr<WaitingTask>> tasks_;
};

TEST_F(WaitTest, EveryWaitEndsWithItsResult) {
  struct Case {
    const char* what;
    int32_t timeout;
    bool signal_set;
    std::function<void(WaitingTask&, std::unique_ptr<TKxSignal>&)> then;
    int expected;
    bool suspended;
  };
  // The last column tells whether the wait suspends the task, and so whether OnResume is expected
  // to run. A time-out of 0 still suspends and ends with wrTimeout, whereas KxNoWait gives
  // wrNotAvailable without suspending.
  const Case cases[] = {
      {"set signal", KxInfinite, true, nullptr, wrDone, false},
      {"clear signal, no wait", KxNoWait, false, nullptr, wrNotAvailable, false},
      {"time-out 0", 0, false, nullptr, wrTimeout, true},
      {"signal set later", KxInfinite, false,
       [](WaitingTask&, std::unique_ptr<TKxSignal>& s) { s->SetSignal(true); }, wrDone, true},
      {"wait object freed", KxInfinite, false,
       [](WaitingTask&, std::unique_ptr<TKxSignal>& s) { s.reset(); }, wrDestroyed, true},
      {"task stopped", KxInfinite, false,
       [](WaitingTask& t, std::unique_ptr<TKxSignal>&) { t.Stop(); }, wrStopped, true},
  };
  for (const auto& c : cases) {
    auto signal = std::make_unique<TKxSignal>();
    signal->SetSignal(c.signal_set);
    // Atomic because a time-out may run OnResume on the timer thread.
    std::atomic<int> resumed{0};
    WaitingTask& task = Waiter(*signal, c.timeout, c.what, [&](TKxTask&) { ++resumed; });
    // A time-out may already have ended the wait on the timer thread; the resume count shows it.
    const bool may_have_ended = c.timeout != KxInfinite && c.timeout != KxNoWait;
    if (!may_have_ended) {
      EXPECT_EQ(task.State() == tsSuspended, c.suspended) << c.what;
    }
    if (c.then) c.then(task, signal);
    // A stopped task gets no further step, so its stored result stays -1 and Finished would wait
    // in vain. The wait result is read from the task itself instead.
    if (c.expected == wrStopped) {
      EXPECT_EQ(task.State(), tsTerminated) << c.what;
      EXPECT_EQ(task.WaitResult(), wrStopped) << c.what;
      EXPECT_EQ(resumed, 1) << c.what;
      continue;
    }
    ASSERT_TRUE(Finished(task)) << c.what;
    EXPECT_EQ(task.result(), c.expected) << c.what;
    EXPECT_EQ(resumed, c.suspended ? 1 : 0) << c.what;
  }
}

TEST_F(WaitTest, InfiniteWaitHasNoTimeOut) {
  TKxSignal signal;
  WaitingTask& task = Waiter(signal, KxInfinite);
  // Time enough for a time-out set by mistake to end the wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(task.State(), tsSuspended);
  EXPECT_EQ(scheduler_.ReadyCount(), 0);
}

TEST_F(WaitTest, SetSignalReleasesWaitersInTheOrderTheyBeganToWait) {
  TKxSignal signal;
  std::string order;
  for (const char* name : {"A", "B", "C"}) {
    Waiter(signal, KxInfinite, name, [&](TKxTask& t) { order += t.Name(); });
  }
  EXPECT_EQ(signal.Count(), 3);
  signal.SetSignal(true);
  // No step runs in between, so the OnResume handlers must have been called within SetSignal.
  EXPECT_EQ(order, "ABC");
  EXPECT_EQ(signal.Count(), 0);
  EXPECT_TRUE(signal.State());
}

TEST_F(WaitTest, SemaphorePassesFirstInFirstOut) {
  TKxSemaphore semaphore;
  TKxTask owner(scheduler_, "Owner");  // a free semaphore is taken without suspending
  semaphore.Wait(owner, KxInfinite);
  EXPECT_TRUE(semaphore.IsOwner(owner));
  std::string order;
  for (const char* name : {"A", "B", "C"}) {
    Waiter(semaphore, KxInfinite, name, [&](TKxTask& t) { order += t.Name(); });
  }
  try {
    // Task B is still queued and not the owner. The refused release must leave the queue as it
    // was, which the final order confirms.
    semaphore.Release(*tasks_[1]);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Semaphore Release Error");
  }
  semaphore.Release(owner);
  // Ownership passes within Release to the task that has waited longest, before that task runs
  // another step.
  EXPECT_TRUE(semaphore.IsOwner(*tasks_[0]));
  semaphore.Release(*tasks_[0]);
  semaphore.Release(*tasks_[1]);
  semaphore.Release(*tasks_[2]);
  EXPECT_EQ(order, "ABC");
  EXPECT_FALSE(semaphore.IsOwner(*tasks_[2]));
}

TEST_F(WaitTest, SleepEndsAfterItsTimeAndStopEndsItAtOnce) {
  TKxTask sleeper(scheduler_, "S");
  int steps = 0;
  sleeper.OnExecute = [&](TKxTask& t) {
    ++steps;
    t.Sleep(20);
  };
  sleeper.Start();
  scheduler_.RunStep();
  EXPECT_EQ(sleeper.State(), tsSuspended);
  EXPECT_EQ(sleeper.WaitObject(), nullptr);
  // Each step begins a new sleep, so a second step proves that the first sleep has ended.
  ASSERT_TRUE(test::PumpUntil(scheduler_, [&] { return steps == 2; }));
  // A sleep that runs its full time counts as done, not as timed out.
  EXPECT_EQ(sleeper.WaitResult(), wrDone);
  // The second step went to sleep again, and it is this sleep that Stop ends.
  sleeper.Stop();
  EXPECT_EQ(sleeper.State(), tsTerminated);
  EXPECT_EQ(sleeper.WaitResult(), wrStopped);
}

TEST_F(WaitTest, ReleaseOfATaskThatDoesNotWaitFails) {
  TKxSignal signal;
  TKxTask task(scheduler_, "A");
  try {
    signal.Release(task, wrDone);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Release Task Error");
  }
}

TEST_F(WaitTest, SuspendOfATaskNotStartedFails) {
  TKxSignal signal;
  TKxTask task(scheduler_, "Idle");
  try {
    signal.Wait(task, KxInfinite);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Task Suspend Error! Actual State = Created Idle");
  }
  // The refused wait must not leave the task in the signal's queue.
  EXPECT_EQ(signal.Count(), 0);
}

}  // namespace
}  // namespace tav
