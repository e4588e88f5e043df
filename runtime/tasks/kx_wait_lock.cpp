/*
 * Holds wakes back until the outermost unlock: from depth 2 to 1 they stay pending, from 1 to 0
 * they go out.
 */
#include "runtime/tasks/kx_wait_lock.h"

#include <utility>

#include "runtime/tasks/kx_thread_wake.h"

namespace tav {

void TKxWaitLock::lock() {
  mutex_.lock();
  ++depth_;
}

void TKxWaitLock::unlock() {
  if (--depth_ > 0 || pending_wakes_.empty()) {
    mutex_.unlock();
    return;
  }
  // Taken while still locked, since the next holder may add to the list.
  const std::vector<std::shared_ptr<TKxThreadWake>> wakes = std::exchange(pending_wakes_, {});
  mutex_.unlock();
  for (const auto& wake : wakes) wake->Wake();
}

void TKxWaitLock::WakeAfterUnlock(std::shared_ptr<TKxThreadWake> wake) {
  pending_wakes_.push_back(std::move(wake));
}

}  // namespace tav
