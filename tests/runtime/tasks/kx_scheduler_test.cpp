/*
 * Exercises the scheduler in two ways. The fixture steps a scheduler without a thread by hand and
 * reads the order of steps from a string of task names, which covers rotation, priorities, state
 * changes and exceptions. The threaded tests construct it with a name, so that it runs a thread of
 * its own, and use atomics to line up starts, stops and frees with a running step.
 */
#include "runtime/tasks/kx_scheduler.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "runtime/exception.h"
#include "runtime/tasks/kx_task_control.h"
#include "tests/support/debug_capture.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

// Tasks on a scheduler without a thread, stepped by hand; each step appends the task's name.
class SchedulerTest : public ::testing::Test {
 protected:
  // The task is left unstarted. The reference stays valid as more are added, since the vector
  // holds owning pointers and moves just those.
  TKxTask& AddTask(const std::string& name, uint8_t priority = KxDefaultPriority) {
    auto task = std::make_unique<TKxTask>(scheduler_, name);
    task->SetPriority(priority);
    task->OnExecute = [this](TKxTask& t) { steps_ += t.Name(); };
    tasks_.push_back(std::move(task));
    return *tasks_.back();
  }
  std::string Steps(int count) {
    steps_.clear();
    for (int i = 0; i < count; ++i) scheduler_.RunStep();
    return steps_;
  }

  // Declared before the tasks so that it is destroyed after them, as each task is bound to it.
  TKxScheduler scheduler_;
  std::vector<std::unique_ptr<TKxTask>> tasks_;
  std::string steps_;
};

TEST_F(SchedulerTest, TasksOfOnePriorityRunInRotation) {
  AddTask("A").Start();
  AddTask("B").Start();
  AddTask("C").Start();
  EXPECT_EQ(Steps(6), "ABCABC");
}

TEST_F(SchedulerTest, HigherPriorityTaskRunsBeforeTheNextOfTheRing) {
  AddTask("A").Start();
  AddTask("B").Start();
  AddTask("C").Start();
  TKxTask& urgent = AddTask("U", 1);
  EXPECT_EQ(Steps(1), "A");
  urgent.Start();
  // After A the turn is B's, but U goes first because a lower number is more urgent. It does not
  // use up the turn: once U stops, B and C follow.
  EXPECT_EQ(Steps(1), "U");
  urgent.Stop();
  EXPECT_EQ(Steps(2), "BC");
}

TEST_F(SchedulerTest, ReadyPriorityZeroTaskStarvesTheOthers) {
  AddTask("A").Start();
  AddTask("Z", 0).Start();
  AddTask("L", 4).Start();
  EXPECT_EQ(Steps(5), "ZZZZZ");
}

TEST_F(SchedulerTest, PriorityRules) {
  TKxTask& task = AddTask("A");
  try {
    task.SetPriority(5);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Invalid Priority Value");
  }
  task.Start();
  try {
    task.SetPriority(1);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Task Set Priority Error");
  }
  EXPECT_EQ(task.Priority(), KxDefaultPriority);
}

TEST_F(SchedulerTest, SuspendedTaskTakesNewPriorityWhenReadyAgain) {
  TKxSignal signal;
  TKxTask& waiter = AddTask("W");
  waiter.OnExecute = [&](TKxTask& t) {
    steps_ += "W";
    t.WaitFor(signal, KxInfinite);
  };
  AddTask("A").Start();
  waiter.Start();
  EXPECT_EQ(Steps(2), "AW");
  waiter.SetPriority(1);
  signal.SetSignal(true);
  // The signal is still set, so W's wait in the first of these steps does not suspend it. W is
  // ready again and, now at priority 1, goes before A both times.
  EXPECT_EQ(Steps(2), "WW");
}

TEST_F(SchedulerTest, StartAndTerminateFollowTheStateTable) {
  TKxTask& task = AddTask("A");
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* error;
  };
  const Case refused_while_created[] = {
      {"terminate created", [&] { task.Terminate(); }, "Task Terminate Error: Actual State = Created"},
      {"sleep created", [&] { task.Sleep(10); }, "Task Sleep Error"},
  };
  for (const auto& c : refused_while_created) {
    try {
      c.call();
      // Unlike FAIL, this does not return from the test, so the remaining cases still run.
      ADD_FAILURE() << c.what;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.error) << c.what;
    }
  }
  task.Stop();  // nothing in the state created
  EXPECT_EQ(task.State(), tsCreated);
  task.Start();
  EXPECT_THROW(task.Start(), Exception);
  task.Terminate();
  EXPECT_EQ(task.State(), tsTerminated);
  EXPECT_EQ(scheduler_.ReadyCount(), 0);
  try {
    task.Terminate();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Task Terminate Error: Actual State = Terminated");
  }
  task.Start();  // a terminated task starts again
  EXPECT_EQ(Steps(1), "A");
}

TEST_F(SchedulerTest, StartOfAReadyTaskFailsWithItsText) {
  TKxTask& task = AddTask("A");
  task.Start();
  try {
    task.Start();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Can not start task");
  }
}

TEST_F(SchedulerTest, ProgramExceptionInAStepIsLoggedAndTheTaskSteppedAgain) {
  test::DebugCapture capture;
  TKxTask& task = AddTask("Faulty");
  int steps = 0;
  task.OnExecute = [&](TKxTask&) {
    ++steps;
    throw Exception("boom");
  };
  task.Start();
  Steps(2);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(task.State(), tsReady);
  EXPECT_EQ(capture.Lines(),
            (std::vector<std::string>{"[0000] ***INFO: boom - Faulty", "[0000] ***INFO: boom - Faulty"}));
}

TEST_F(SchedulerTest, ForeignExceptionInAStepDoesNotEndTheScheduler) {
  test::DebugCapture capture;
  TKxTask& task = AddTask("Faulty");
  task.OnExecute = [](TKxTask&) { throw 42; };
  AddTask("B").Start();
  task.Start();
  // B was started first and takes the first step; the second goes to Faulty, which throws and adds
  // no name.
  EXPECT_EQ(Steps(2), "B");
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_NE(capture.Lines()[0].find("Faulty"), std::string::npos);
  // The mark of a running step must be cleared even when the step ends in an exception.
  EXPECT_FALSE(task.InStep());
}

TEST(MainSchedulerTest, TaskOnTheMainSchedulerNeedsIt) {
  // The test depends on no earlier test in the process having left a main scheduler behind.
  ASSERT_EQ(MainScheduler, nullptr);
  try {
    TKxTask task("A");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Main Scheduler not created!");
  }
}

TEST(ThreadedSchedulerTest, StepsItsTasksOnItsOwnThread) {
  auto scheduler = std::make_unique<TKxScheduler>("TestScheduler");
  std::atomic<int> steps{0};
  // Linux limits a thread name to 16 bytes with its final null; the 13 letters of TestScheduler
  // fit.
  char thread_name[16] = {};
  TKxTask task(*scheduler, "Counter");
  task.OnExecute = [&](TKxTask& t) {
    // The first step alone writes the name, on the scheduler's thread; the test reads it after
    // that thread has been joined, so the plain array needs no lock.
    if (steps == 0) pthread_getname_np(pthread_self(), thread_name, sizeof thread_name);
    if (++steps == 100) t.Terminate();
  };
  task.Start();
  EXPECT_TRUE(test::WaitUntil([&] { return steps == 100; }));
  EXPECT_TRUE(scheduler->Threaded());
  scheduler.reset();  // joins its thread, which may still be inside the last step
  EXPECT_EQ(steps, 100);
  EXPECT_STREQ(thread_name, "TestScheduler");
}

// The scheduler's thread is woken once the thread that readied the task lets go of the wait lock.
TEST(ThreadedSchedulerTest, ATaskReadiedUnderTheWaitLockIsSteppedOnceTheLockIsLetGo) {
  TKxScheduler scheduler("Deferred");
  for (int round = 0; round < 100; ++round) {
    std::atomic<bool> stepped{false};
    TKxTask task(scheduler, "Once");
    task.OnExecute = [&](TKxTask& t) {
      // Terminated before the flag is raised, because the test thread may go on to destroy the
      // task as soon as it sees the flag.
      t.Terminate();
      stepped = true;
    };
    {
      // Two guards on one thread need a recursive lock. Letting go of the inner one still leaves
      // it held, so the wakeup has to wait for the outer one.
      std::lock_guard outer(KxWaitLock());
      std::lock_guard inner(KxWaitLock());
      task.Start();
    }
    ASSERT_TRUE(test::WaitUntil([&] { return stepped.load(); })) << "round " << round;
  }
}

TEST(ThreadedSchedulerTest, AStoppedWaitingTaskIsNeverSteppedAgain) {
  TKxScheduler scheduler("StopRace");
  for (int round = 0; round < 200; ++round) {
    // Signal and counter are declared before the task so that they outlive it, since its step uses
    // both by reference.
    TKxSignal signal;
    std::atomic<int> steps{0};
    auto task = std::make_unique<TKxTask>(scheduler, "Waiter");
    task->OnExecute = [&](TKxTask& t) {
      ++steps;
      t.WaitFor(signal, KxInfinite);
    };
    task->Start();
    while (signal.Count() == 0) std::this_thread::yield();
    // The count turns non-zero during the step's own wait, so Stop may arrive while that step is
    // still running.
    task->Stop();
    task.reset();
    ASSERT_EQ(steps, 1) << "round " << round;
  }
}

TEST(ThreadedSchedulerTest, FreeingATaskOnAnotherThreadWaitsForItsRunningStep) {
  TKxScheduler scheduler("FreeRace");
  std::atomic<bool> in_step{false};
  std::atomic<bool> step_done{false};
  auto task = std::make_unique<TKxTask>(scheduler, "Slow");
  task->OnExecute = [&](TKxTask& t) {
    in_step = true;
    // Holds the step open while the test thread, let go by in_step, frees the task. A free that
    // did not wait would return with step_done still false.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    step_done = true;
    t.Sleep(KxInfinite);
  };
  task->Start();
  while (!in_step) std::this_thread::yield();
  task.reset();
  EXPECT_TRUE(step_done);
}

}  // namespace
}  // namespace tav
