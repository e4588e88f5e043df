/*
 * Keeps waiting tasks in a ring, in order of arrival, and ends their waits. SuspendTask puts a
 * task in; a signal, a semaphore handed on, a time-out, a stop and the destructor all end in
 * ReleaseTask, which takes it out and resumes it with a result. One lock shared by all controls
 * guards this, and it must be recursive, as methods holding it call others that take it.
 */
#include "runtime/tasks/kx_task_control.h"

#include "runtime/exception.h"
#include "runtime/tasks/kx_task.h"

namespace tav {

TKxWaitLock& KxWaitLock() {
  static TKxWaitLock lock;
  return lock;
}

TKxTaskControl::~TKxTaskControl() { ReleaseAll(); }

void TKxTaskControl::RemoveTask(TKxTask& task) { Release(task, wrStopped); }

void TKxTaskControl::ReleaseAll() {
  std::lock_guard guard(KxWaitLock());
  while (head_) ReleaseTask(*head_, wrDestroyed);
}

void TKxTaskControl::Release(TKxTask& task, uint8_t result) {
  std::lock_guard guard(KxWaitLock());
  if (!Contains(task)) throw Exception("Release Task Error");
  ReleaseTask(task, result);
}

int32_t TKxTaskControl::Count() const {
  std::lock_guard guard(KxWaitLock());
  return count_;
}

bool TKxTaskControl::Contains(const TKxTask& task) const {
  std::lock_guard guard(KxWaitLock());
  // The ring has no null end, so the count bounds the walk.
  const TKxTask* member = head_;
  for (int32_t i = 0; i < count_; ++i, member = member->next_) {
    if (member == &task) return true;
  }
  return false;
}

void TKxTaskControl::SetWaitResult(TKxTask& task, uint8_t result) { task.SetWaitResult(result); }

void TKxTaskControl::SuspendTask(TKxTask& task, int32_t timeout_ms) {
  std::lock_guard guard(KxWaitLock());
  // A task that is suspended already (a second wait in one step) must not join a second ring.
  if (task.State() == tsSuspended) return;
  // Suspend first: it takes the task out of the ready ring, whose links the next line reuses.
  task.Suspend(this, timeout_ms);
  task.JoinRing(head_);
  ++count_;
}

void TKxTaskControl::ReleaseTask(TKxTask& task, uint8_t result) {
  std::lock_guard guard(KxWaitLock());
  // Must precede Resume, which may join the ready ring through the same links.
  task.LeaveRing(head_);
  --count_;
  task.Resume(this, result);
}

void TKxSignal::Wait(TKxTask& task, int32_t timeout_ms) {
  std::lock_guard guard(KxWaitLock());
  if (state_) {
    SetWaitResult(task, wrDone);
  } else if (timeout_ms == KxNoWait) {
    SetWaitResult(task, wrNotAvailable);
  } else {
    SuspendTask(task, timeout_ms);
  }
}

void TKxSignal::SetSignal(bool value) {
  std::lock_guard guard(KxWaitLock());
  // Set before the releases, so that an OnResume handler that waits again is answered at once
  // instead of rejoining the ring being emptied.
  state_ = value;
  if (value) {
    while (Head()) ReleaseTask(*Head(), wrDone);
  }
}

bool TKxSignal::State() const {
  std::lock_guard guard(KxWaitLock());
  return state_;
}

void TKxSemaphore::Wait(TKxTask& task, int32_t timeout_ms) {
  std::lock_guard guard(KxWaitLock());
  if (!owner_) {
    owner_ = &task;
    SetWaitResult(task, wrDone);
  } else if (timeout_ms == KxNoWait) {
    SetWaitResult(task, wrNotAvailable);
  } else {
    SuspendTask(task, timeout_ms);
  }
}

void TKxSemaphore::Release(TKxTask& task) {
  std::lock_guard guard(KxWaitLock());
  if (owner_ != &task) throw Exception("Semaphore Release Error");
  // The head owns the semaphore before it resumes, so no other task can take it in between: with B
  // and C waiting, A's release makes B the owner and C the head. An empty ring leaves it free.
  owner_ = Head();
  if (owner_) ReleaseTask(*owner_, wrDone);
}

bool TKxSemaphore::IsOwner(const TKxTask& task) const {
  std::lock_guard guard(KxWaitLock());
  return owner_ == &task;
}

}  // namespace tav
