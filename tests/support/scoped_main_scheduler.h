#pragma once

#include "runtime/tasks/kx_scheduler.h"

namespace tav::test {

// A scheduler in place of MainScheduler while it lives, stepped by the test (PumpUntil). Tasks
// on it must go before it does.
class ScopedMainScheduler {
 public:
  ScopedMainScheduler() { MainScheduler = &scheduler_; }
  ~ScopedMainScheduler() { MainScheduler = nullptr; }
  ScopedMainScheduler(const ScopedMainScheduler&) = delete;
  ScopedMainScheduler& operator=(const ScopedMainScheduler&) = delete;

  TKxScheduler& Scheduler() { return scheduler_; }

 private:
  TKxScheduler scheduler_;
};

}  // namespace tav::test
