/*
 * Checks a queue that runs its callbacks as steps of a single scheduler task. Adding a call makes
 * that task ready, each step takes one call, and an empty queue suspends the task until the next
 * Add. The tests drive the scheduler step by step, so they can tell exactly which call runs when.
 */
#include "runtime/tasks/task_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/exception.h"
#include "runtime/tasks/kx_scheduler.h"
#include "tests/support/debug_capture.h"

namespace tav {
namespace {

class TaskQueueTest : public ::testing::Test {
 protected:
  std::function<void(int32_t)> Record() {
    return [this](int32_t value) { calls_.push_back(value); };
  }

  // Declared before the queue that refers to it, so it is destroyed later.
  TKxScheduler scheduler_;
  TTaskQueue queue_{scheduler_};
  std::vector<int32_t> calls_;
};

TEST_F(TaskQueueTest, RunsOneCallPerStepInOrderThenWaits) {
  scheduler_.RunStep();  // the empty queue waits
  EXPECT_EQ(scheduler_.ReadyCount(), 0);
  for (int32_t value : {1, 2, 3}) queue_.Add(value, Record());
  // Three calls are queued but only one task is ready, as they share the queue's task.
  EXPECT_EQ(scheduler_.ReadyCount(), 1);
  scheduler_.RunStep();
  EXPECT_EQ(calls_, (std::vector<int32_t>{1}));
  scheduler_.RunStep();
  scheduler_.RunStep();
  EXPECT_EQ(calls_, (std::vector<int32_t>{1, 2, 3}));
  scheduler_.RunStep();  // empty again: waits without using the processor
  EXPECT_EQ(scheduler_.ReadyCount(), 0);
  EXPECT_EQ(queue_.Count(), 0);
}

TEST_F(TaskQueueTest, OtherTasksGetTheirTurnBetweenTwoCalls) {
  std::string order;
  TKxTask other(scheduler_, "Other");
  other.OnExecute = [&](TKxTask&) { order += "o"; };
  for (int32_t value : {1, 2}) {
    queue_.Add(value, [&](int32_t) { order += "q"; });
  }
  other.Start();
  for (int i = 0; i < 4; ++i) scheduler_.RunStep();
  // Both tasks stay ready and take turns, so the second call has to wait for a step of the other
  // task.
  EXPECT_EQ(order, "qoqo");
  other.Stop();
}

TEST_F(TaskQueueTest, ACallAddedByACallRunsAfterThoseAlreadyQueued) {
  queue_.Add(1, [this](int32_t value) {
    calls_.push_back(value);
    queue_.Add(3, Record());
  });
  queue_.Add(2, Record());
  queue_.Add(4, nullptr);  // a call without callback is skipped
  // After the first call the queue holds 2, 4 and 3, in that order. Five steps leave room for all
  // of them and for finding the queue empty.
  for (int i = 0; i < 5; ++i) scheduler_.RunStep();
  EXPECT_EQ(calls_, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(queue_.Count(), 0);
}

TEST_F(TaskQueueTest, AFailingCallIsLoggedOnceAndDropped) {
  test::DebugCapture capture;
  int attempts = 0;
  queue_.Add(1, [&](int32_t) {
    ++attempts;
    throw Exception("call failed");
  });
  queue_.Add(2, Record());
  for (int i = 0; i < 4; ++i) scheduler_.RunStep();
  // Steps remain after the failure, so a call that was kept for another try would be counted
  // again.
  EXPECT_EQ(attempts, 1);
  EXPECT_EQ(calls_, (std::vector<int32_t>{2}));
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"[0000] ***INFO: call failed - TaskQueue"}));
}

TEST(TaskQueueLifeTest, CallsStillQueuedAtTheEndAreNotRun) {
  TKxScheduler scheduler;
  int calls = 0;
  {
    TTaskQueue queue(scheduler);
    queue.Add(1, [&](int32_t) { ++calls; });
  }
  // The queue's destructor has taken its task off the scheduler, so the step below finds nothing
  // to run.
  EXPECT_EQ(scheduler.ReadyCount(), 0);
  scheduler.RunStep();
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace tav
