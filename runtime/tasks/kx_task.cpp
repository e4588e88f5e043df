#include "runtime/tasks/kx_task.h"

#include <condition_variable>
#include <mutex>

#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav {

namespace {
TKxScheduler& RequireMainScheduler() {
  if (!MainScheduler) throw Exception("Main Scheduler not created!");
  return *MainScheduler;
}

// Threads that free a task wait here for its running step to end.
std::mutex step_lock;
std::condition_variable step_ended;
std::atomic<int> step_waiters{0};

const char* StateText(uint8_t state) {
  return state == tsCreated ? "Actual State = Created" : "Actual State = Terminated";
}
}  // namespace

TKxTask::TKxTask(const std::string& name) : TKxTask(RequireMainScheduler(), name) {}

TKxTask::TKxTask(TKxScheduler& scheduler, std::string name)
    : name_(std::move(name)), scheduler_(scheduler) {
  timer_.OnTimer = [this] { TimerExpired(); };
}

TKxTask::~TKxTask() {
  Stop();
  WaitWhileStepping();
}

void TKxTask::Start() {
  std::lock_guard guard(KxWaitLock());
  if (state_ != tsCreated && state_ != tsTerminated) throw Exception("Can not start task");
  state_ = tsReady;
  scheduler_.AddReady(*this);
}

void TKxTask::Stop() {
  std::lock_guard guard(KxWaitLock());
  if (state_ == tsCreated || state_ == tsTerminated) return;
  if (state_ == tsSuspended) {
    // Resumed with wait result 4 as its wait object releases it, but kept out of the ready ring,
    // where the scheduler's thread could step it before it is terminated.
    stopping_ = true;
    if (wait_object_) {
      wait_object_->RemoveTask(*this);
    } else {
      Resume(nullptr, wrStopped);  // a sleeping task
    }
    stopping_ = false;
  } else {
    scheduler_.RemoveReady(*this);
  }
  state_ = tsTerminated;
}

void TKxTask::Terminate() {
  std::lock_guard guard(KxWaitLock());
  if (state_ == tsCreated || state_ == tsTerminated) {
    throw Exception(std::string("Task Terminate Error: ") + StateText(state_));
  }
  Stop();
}

void TKxTask::SetPriority(uint8_t value) {
  std::lock_guard guard(KxWaitLock());
  if (state_ == tsReady) throw Exception("Task Set Priority Error");
  if (value >= KxPriorities) throw Exception("Invalid Priority Value");
  priority_ = value;
}

void TKxTask::WaitFor(TKxTaskControl& control, int32_t timeout_ms) { control.Wait(*this, timeout_ms); }

void TKxTask::Sleep(int32_t ms) {
  std::lock_guard guard(KxWaitLock());
  if (state_ != tsReady) throw Exception("Task Sleep Error");
  Suspend(nullptr, KxInfinite);
  timer_.SetTimer(false, true, ms);
}

void TKxTask::Suspend(TKxTaskControl* control, int32_t timeout_ms) {
  std::lock_guard guard(KxWaitLock());
  if (state_ == tsCreated || state_ == tsTerminated) {
    throw Exception(std::string("Task Suspend Error! ") + StateText(state_) + " " + name_);
  }
  if (state_ == tsSuspended) return;
  state_ = tsSuspended;
  wait_object_ = control;
  scheduler_.RemoveReady(*this);
  if (timeout_ms != KxInfinite) timer_.SetTimer(false, true, timeout_ms);
  if (OnSuspend) OnSuspend(*this);
}

void TKxTask::Resume(TKxTaskControl* control, uint8_t result) {
  std::lock_guard guard(KxWaitLock());
  if (state_ != tsSuspended || control != wait_object_) throw Exception("Task Resume Error");
  state_ = tsReady;
  wait_object_ = nullptr;
  wait_result_ = result;
  timer_.Stop();
  if (!stopping_) scheduler_.AddReady(*this);
  if (OnResume) OnResume(*this);
}

TKxTaskControl* TKxTask::WaitObject() const {
  std::lock_guard guard(KxWaitLock());
  return wait_object_;
}

void TKxTask::TimerExpired() {
  std::lock_guard guard(KxWaitLock());
  // A release, a stop or a new wait since the timer fired makes the firing stale.
  if (!timer_.IsCurrentFiring() || state_ != tsSuspended) return;
  if (!wait_object_) {
    Resume(nullptr, wrDone);  // the end of a sleep
    return;
  }
  if (OnTimeout) OnTimeout(*this);
  wait_object_->Release(*this, wrTimeout);
}

void TKxTask::JoinRing(TKxTask*& head) {
  if (head) {
    next_ = head;
    previous_ = head->previous_;
    head->previous_->next_ = this;
    head->previous_ = this;
  } else {
    head = next_ = previous_ = this;
  }
}

void TKxTask::LeaveRing(TKxTask*& head) {
  if (next_ == this) {
    head = nullptr;
  } else {
    if (head == this) head = next_;
    previous_->next_ = next_;
    next_->previous_ = previous_;
  }
  next_ = previous_ = nullptr;
}

void TKxTask::BeginStep() {
  stepping_thread_ = std::this_thread::get_id();
  in_step_ = true;
}

void TKxTask::RunStep() {
  try {
    ExecuteStep();
  } catch (const std::exception& e) {
    // Only the program's own exceptions are handled by ExecuteStep; nothing may end the loop.
    DebugError(std::string(e.what()) + " - " + name_);
  } catch (...) {
    DebugError("Unknown exception - " + name_);
  }
  // The last touch of the task: once the flag is clear, another thread may free it.
  in_step_ = false;
  if (step_waiters > 0) {
    std::lock_guard guard(step_lock);
    step_ended.notify_all();
  }
}

void TKxTask::WaitWhileStepping() const {
  if (!in_step_ || stepping_thread_ == std::this_thread::get_id()) return;
  std::unique_lock guard(step_lock);
  ++step_waiters;
  step_ended.wait(guard, [this] { return !in_step_; });
  --step_waiters;
}

void TKxTask::ExecuteStep() {
  try {
    if (OnExecute) OnExecute(*this);
  } catch (const Exception& e) {
    DebugInfo(e.Message() + " - " + name_);
  }
}

}  // namespace tav
