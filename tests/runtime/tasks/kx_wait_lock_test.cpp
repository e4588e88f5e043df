/*
 * Checks that a wake requested while the wait lock is held is put off until the outermost unlock,
 * is done once, and keeps its wake object alive until then.
 */
#include "runtime/tasks/kx_wait_lock.h"

#include <gtest/gtest.h>

#include <memory>

#include "runtime/tasks/kx_thread_wake.h"

namespace tav {
namespace {

TEST(WaitLockTest, AWakeAskedForUnderTheLockComesAtTheLastUnlock) {
  TKxWaitLock lock;
  auto wake = std::make_shared<TKxThreadWake>();
  const uint32_t before = wake->Ticket();
  lock.lock();
  lock.lock();
  lock.WakeAfterUnlock(wake);
  EXPECT_EQ(wake->Ticket(), before);
  lock.unlock();
  EXPECT_EQ(wake->Ticket(), before);
  lock.unlock();
  EXPECT_EQ(wake->Ticket(), before + 1);
  lock.lock();  // the wake was done once
  lock.unlock();
  EXPECT_EQ(wake->Ticket(), before + 1);
}

TEST(WaitLockTest, AWakeOutlivesTheSchedulerThatAskedForIt) {
  TKxWaitLock lock;
  std::weak_ptr<TKxThreadWake> left;
  lock.lock();
  {
    auto wake = std::make_shared<TKxThreadWake>();
    left = wake;
    lock.WakeAfterUnlock(wake);
  }
  // The local pointer is gone here, so the reference held by the lock is what keeps the object
  // alive.
  EXPECT_FALSE(left.expired());
  lock.unlock();
  EXPECT_TRUE(left.expired());
}

}  // namespace
}  // namespace tav
