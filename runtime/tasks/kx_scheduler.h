#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_thread_wake.h"
#include "runtime/tasks/our_thread.h"

namespace tav {

class TKxScheduler;
class TMessageLoop;

class TKxSchedulerThread : public TOurThread {
 public:
  TKxSchedulerThread(TKxScheduler& scheduler, const std::string& name);

 protected:
  void Execute() override;

 private:
  TKxScheduler& scheduler_;
};

// Runs one step of the first ready task per RunStep: strict priority between the five rings,
// round robin within one. The main scheduler is stepped by the message loop's idle time; a
// threaded scheduler by a thread of its own.
class TKxScheduler {
 public:
  TKxScheduler();                                     // stepped by a message loop
  explicit TKxScheduler(const std::string& thread_name);  // with a thread of its own
  ~TKxScheduler();
  TKxScheduler(const TKxScheduler&) = delete;
  TKxScheduler& operator=(const TKxScheduler&) = delete;

  void RunStep();
  // The idle handler: a step when one is ready; true, so that the loop may sleep, only when none
  // ran.
  bool ApplicationIdle();
  void AddReady(TKxTask& task);
  void RemoveReady(TKxTask& task);
  int32_t ReadyCount() const;
  bool Threaded() const { return threaded_; }
  // The loop to wake when a task becomes ready on an idle main scheduler.
  void SetMessageLoop(TMessageLoop* loop) { loop_ = loop; }

 private:
  friend class TKxSchedulerThread;
  TKxTask* TakeNext();
  void WaitForReady();  // threaded schedulers: until a task is ready or the thread should end

  const bool threaded_ = false;
  bool terminating_ = false;  // threaded: the thread is asked to end
  TKxTask* rings_[KxPriorities] = {};
  bool in_step_ = false;
  mutable std::mutex lock_;
  int32_t ready_count_ = 0;
  // Threaded: wakes the thread when a task becomes ready on the idle scheduler.
  std::shared_ptr<TKxThreadWake> wake_;
  TMessageLoop* loop_ = nullptr;
  std::unique_ptr<TKxSchedulerThread> thread_;
};

// The scheduler of the GUI thread, nullptr until KxCreateMainScheduler has run.
extern TKxScheduler* MainScheduler;

// Creates MainScheduler and makes its ApplicationIdle an idle handler of the loop.
void KxCreateMainScheduler(TMessageLoop& loop);

// Runs work as the last step on a threaded scheduler's own thread, then frees the scheduler,
// which ends the thread. A task of a threaded scheduler is stopped safely only there: from any
// other thread the stop may meet a step of that task. Work stops the scheduler's tasks, directly
// or by closing what owns them; the task objects may be freed once this returns.
void KxShutDownScheduler(std::unique_ptr<TKxScheduler>& scheduler,
                         const std::function<void()>& work);

}  // namespace tav
