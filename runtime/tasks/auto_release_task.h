#pragma once

#include <cstdint>

#include "runtime/tasks/kx_task.h"

namespace tav {

// "AutoReleaseTask": empties the autorelease pool between two task steps, about once per
// interval. The start-up code creates it on the main scheduler and starts it.
class TAutoReleaseTask : public TKxTask {
 public:
  static constexpr uint8_t kPriority = 3;
  static constexpr int32_t kDefaultIntervalMs = 1000;

  explicit TAutoReleaseTask(TKxScheduler& scheduler, int32_t interval_ms = kDefaultIntervalMs);

  int32_t IntervalMs() const { return interval_ms_; }

 private:
  int32_t interval_ms_;
};

}  // namespace tav
