/*
 * Moves a task between created, ready, suspended and terminated, changing the state under the wait
 * lock. Start and Resume enter it in the scheduler, Suspend and Stop take it out. A suspended task
 * without a wait object is asleep; one timer serves sleeps and time-outs. The lock has to be
 * recursive, as Terminate, Sleep and TimerExpired call other locking methods while holding it.
 */
#include "runtime/kx_task.h"

#include "runtime/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/kx_scheduler.h"
#include "runtime/kx_task_control.h"

namespace tav {

namespace {
TKxScheduler& RequireMainScheduler() {
  if (!MainScheduler) throw Exception("Main Scheduler not created!");
  return *MainScheduler;
}

const char* StateText(uint8_t state) {
  return state == tsCreated ? "Actual State = Created" : "Actual State = Terminated";
}
}  // namespace

TKxTask::TKxTask(const std::string& name) : TKxTask(RequireMainScheduler(), name) {}

TKxTask::TKxTask(TKxScheduler& scheduler, std::string name)
    : name_(std::move(name)), scheduler_(scheduler) {
  timer_.OnTimer = [this] { TimerExpired(); };
}

// The scheduler must outlive a task that is ready or suspended, as Stop still calls it.
TKxTask::~TKxTask() { Stop(); }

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
    if (wait_object_) {
      wait_object_->RemoveTask(*this);
    } else {
      // Resume enters the task in the scheduler again and runs OnResume; RemoveReady below takes
      // it back out.
      Resume(nullptr, wrStopped);  // a sleeping task
    }
  }
  state_ = tsTerminated;
  scheduler_.RemoveReady(*this);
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
  // No time-out here: the null wait object marks a sleep, which the timer set next ends with
  // wrDone.
  Suspend(nullptr, KxInfinite);
  timer_.SetTimer(false, true, ms);
}

void TKxTask::Suspend(TKxTaskControl* control, int32_t timeout_ms) {
  std::lock_guard guard(KxWaitLock());
  if (state_ == tsCreated || state_ == tsTerminated) {
    throw Exception(std::string("Task Suspend Error! ") + StateText(state_) + " " + name_);
  }
  // A second suspend changes nothing: the first wait keeps its object and time-out.
  if (state_ == tsSuspended) return;
  state_ = tsSuspended;
  wait_object_ = control;
  scheduler_.RemoveReady(*this);
  if (timeout_ms != KxInfinite) timer_.SetTimer(false, true, timeout_ms);
  if (OnSuspend) OnSuspend(*this);
}

void TKxTask::Resume(TKxTaskControl* control, uint8_t result) {
  std::lock_guard guard(KxWaitLock());
  // The caller must name the object the task waits on, nullptr for a sleep, so no other object can
  // end the wait.
  if (state_ != tsSuspended || control != wait_object_) throw Exception("Task Resume Error");
  state_ = tsReady;
  wait_object_ = nullptr;
  wait_result_ = result;
  timer_.Stop();
  scheduler_.AddReady(*this);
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

// Enters the task just before head, the end of the ring: C joining A, B with head A gives A, B, C.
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

// The task must be in this ring, as its links are followed unchecked. When A leaves A, B, C, head
// moves to B; the last one out leaves head null.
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

void TKxTask::RunStep() {
  struct InStep {
    bool& flag;
    explicit InStep(bool& f) : flag(f) { flag = true; }
    // Clears the flag also when a step throws something ExecuteStep does not catch.
    ~InStep() { flag = false; }
  } in_step(in_step_);
  ExecuteStep();
}

void TKxTask::ExecuteStep() {
  try {
    if (OnExecute) OnExecute(*this);
  } catch (const Exception& e) {
    DebugInfo(e.Message() + " - " + name_);
  }
}

}  // namespace tav
