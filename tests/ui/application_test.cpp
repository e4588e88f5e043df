/*
 * Exercises the message loop: idle handlers, work posted from the loop's own or another thread,
 * and the cooperative scheduler that steps its tasks in idle time. Most tests end the loop from
 * inside a callback, so a wake-up that gets lost shows as a test that hangs and not as a failed
 * expectation.
 */
#include "ui/application.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "runtime/tasks/kx_scheduler.h"
#include "runtime/tasks/kx_task_control.h"
#include "tests/support/cpu_time.h"

namespace tav {
namespace {

using namespace std::chrono_literals;

TEST(ApplicationTest, RunsIdleHandlersUntilTerminated) {
  TApplication app;
  int calls = 0;
  app.AddIdleHandler([&] {
    if (++calls == 3) app.Terminate();
    // False asks for another call, so the handler runs again without any event; true, as in the
    // next test, lets the loop sleep.
    return false;
  });
  app.Run();
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(MessageLoop(), &app);
}

TEST(ApplicationTest, SleepsWithoutUsingTheProcessorUntilAPostFromAnotherThread) {
  TApplication app;
  int idle_calls = 0;
  app.AddIdleHandler([&] {
    ++idle_calls;
    return true;
  });
  std::atomic<bool> ran_on_loop_thread{false};
  const double cpu_before = test::ProcessCpuSeconds();
  std::thread poster([&] {
    std::this_thread::sleep_for(200ms);
    app.Post([&] {
      ran_on_loop_thread = app.IsLoopThread();
      app.Terminate();
    });
  });
  app.Run();
  poster.join();
  EXPECT_TRUE(ran_on_loop_thread);
  // A polling loop would call the handler far more often during the 200 ms, and would use up
  // processor time as well.
  EXPECT_LT(idle_calls, 5);
  EXPECT_LT(test::ProcessCpuSeconds() - cpu_before, 0.05);
}

// A driver's thread that logs while the program ends must not post into a destroyed loop.
TEST(ApplicationTest, WorkFromAnotherThreadWhileApplicationsComeAndGoNeverReachesAGoneOne) {
  std::atomic<bool> done{false};
  std::thread poster([&done] {
    while (!done) RunOnLoopThread([] {});
  });
  // Each pass constructs an application and destroys it at once, while the other thread keeps
  // posting.
  for (int i = 0; i < 300; ++i) TApplication app;
  done = true;
  poster.join();
  EXPECT_EQ(MessageLoop(), nullptr);
}

TEST(ApplicationTest, AnExceptionInPostedWorkDoesNotEndTheLoop) {
  TApplication app;
  app.Post([] { throw std::runtime_error("posted failure"); });
  // Posted after the throwing work, so Run() returns only if the loop outlives the exception.
  app.Post([&] { app.Terminate(); });
  app.Run();
  EXPECT_TRUE(app.Terminated());
}

TEST(ApplicationTest, MainSchedulerStepsInIdleTimeAndATaskReadiedElsewhereWakesTheLoop) {
  TApplication app;
  KxCreateMainScheduler(app);
  TKxSignal signal;
  int steps = 0;
  TKxTask task("Waiter");
  task.OnExecute = [&](TKxTask& t) {
    if (++steps == 1) {
      t.WaitFor(signal, KxInfinite);
    } else {
      app.Terminate();
      t.Terminate();
    }
  };
  task.Start();
  std::thread releaser([&] {
    std::this_thread::sleep_for(50ms);
    signal.SetSignal(true);
  });
  app.Run();
  releaser.join();
  EXPECT_EQ(steps, 2);
  // The scheduler was created on app and goes while app still exists; the global is cleared so
  // that it does not dangle into the next test.
  delete MainScheduler;
  MainScheduler = nullptr;
}

TEST(ApplicationTest, NestedLoopRunsUntilItsConditionWhileTheSchedulerSteps) {
  TApplication app;
  KxCreateMainScheduler(app);
  int steps = 0;
  TKxTask task("Counter");
  task.OnExecute = [&](TKxTask&) { ++steps; };
  task.Start();
  app.RunUntil([&] { return steps >= 10; });
  EXPECT_GE(steps, 10);
  // This task never ends by itself, so it is stopped before its scheduler is deleted.
  task.Stop();
  delete MainScheduler;
  MainScheduler = nullptr;
}

TEST(ApplicationTest, ALoopEndsOnWhatATasksLastStepBroughtAbout) {
  TApplication app;
  KxCreateMainScheduler(app);
  TKxSignal never;
  bool done = false;
  TKxTask task("Finisher");
  task.OnExecute = [&](TKxTask& t) {
    done = true;
    t.WaitFor(never, KxInfinite);  // nothing is ready after this step, and nothing wakes the loop
  };
  task.Start();
  // The condition must be checked again after the task's step and before the loop sleeps, or this
  // call would never return.
  app.RunUntil([&] { return done; });
  EXPECT_TRUE(done);
  task.Stop();
  delete MainScheduler;
  MainScheduler = nullptr;
}

}  // namespace
}  // namespace tav
