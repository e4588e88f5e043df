/*
 * Checks the defaults of the task that empties the pool of auto-released objects, and that it does
 * so again after its interval. Objects that raise a flag on destruction show when they were freed.
 */
#include "runtime/tasks/auto_release_task.h"

#include <gtest/gtest.h>

#include "runtime/tasks/kx_scheduler.h"
#include "runtime/objects/ref_obj.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

class TCounted : public TRefObj {
 public:
  // Keeps a reference to the flag, which must outlive the object because the destructor writes to
  // it.
  explicit TCounted(bool& freed) : TRefObj(true), freed_(freed) {}
  ~TCounted() override { freed_ = true; }

 private:
  bool& freed_;
};

TEST(AutoReleaseTaskTest, IsNamedAndRunsAtPriorityThreeEverySecondByDefault) {
  TKxScheduler scheduler;
  TAutoReleaseTask task(scheduler);
  EXPECT_EQ(task.Name(), "AutoReleaseTask");
  EXPECT_EQ(task.Priority(), 3);
  EXPECT_EQ(task.IntervalMs(), 1000);
}

TEST(AutoReleaseTaskTest, EmptiesThePoolAgainAfterEachInterval) {
  TKxScheduler scheduler;
  TAutoReleaseTask task(scheduler, 500);  // long enough that a loaded machine still sees it asleep
  task.Start();
  bool first = false;
  new TCounted(first);
  scheduler.RunStep();
  EXPECT_TRUE(first);
  EXPECT_EQ(task.State(), tsSuspended);  // asleep until the interval ends

  bool second = false;
  // Created while the task sleeps, so it takes a later step, after the 500 ms, to free it.
  new TCounted(second);
  EXPECT_TRUE(test::PumpUntil(scheduler, [&] { return second; }));
  task.Stop();
}

}  // namespace
}  // namespace tav
