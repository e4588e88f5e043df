#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace tav {

class TKxThreadWake;

// The recursive lock of every wait object and task state (see KxWaitLock). Threads that tasks
// become ready for are woken only once the waking thread has let go of it: woken earlier, such a
// thread would go at once for this lock, which its waker still holds, and sleep again.
class TKxWaitLock {
 public:
  void lock();
  void unlock();
  // With the lock held: wakes at the holder's last unlock. Shared, so that the wake outlives a
  // scheduler freed between that unlock and the wake.
  void WakeAfterUnlock(std::shared_ptr<TKxThreadWake> wake);

 private:
  std::recursive_mutex mutex_;
  // Touched by the holder only.
  int depth_ = 0;
  std::vector<std::shared_ptr<TKxThreadWake>> pending_wakes_;
};

}  // namespace tav
