#pragma once

#include <cstdint>

#include "runtime/tasks/kx_wait_lock.h"

namespace tav {

class TKxTask;

// The one lock of every wait ring, task suspension and release. One lock for all wait objects
// makes a release, a time-out and a stop of the same task exclusive whatever threads they run
// on, so a task always ends up ready exactly once. Taken before any scheduler's lock.
TKxWaitLock& KxWaitLock();

// The base of every wait object: a ring of suspended tasks in the order they began to wait.
class TKxTaskControl {
 public:
  TKxTaskControl() = default;
  virtual ~TKxTaskControl();  // releases every waiting task with wait result 3
  TKxTaskControl(const TKxTaskControl&) = delete;
  TKxTaskControl& operator=(const TKxTaskControl&) = delete;

  // Completes the wait at once (SetWaitResult) or suspends the task (SuspendTask). The test of
  // availability and the suspension happen under the wait lock, so no release is missed.
  virtual void Wait(TKxTask& task, int32_t timeout_ms) = 0;
  virtual void RemoveTask(TKxTask& task);  // Release with wait result 4
  virtual void ReleaseAll();               // Release of every task with wait result 3

  void Release(TKxTask& task, uint8_t result);  // fails when the task does not wait here
  int32_t Count() const;
  bool Contains(const TKxTask& task) const;

 protected:
  void SetWaitResult(TKxTask& task, uint8_t result);
  void SuspendTask(TKxTask& task, int32_t timeout_ms);
  void ReleaseTask(TKxTask& task, uint8_t result);
  TKxTask* Head() const { return head_; }

 private:
  TKxTask* head_ = nullptr;
  int32_t count_ = 0;
};

// A signal that stays as set: while true every wait completes at once.
class TKxSignal : public TKxTaskControl {
 public:
  void Wait(TKxTask& task, int32_t timeout_ms) override;
  void SetSignal(bool value);  // true releases every waiting task, the first waiter first
  bool State() const;

 private:
  bool state_ = false;
};

// A semaphore owned by one task at a time and handed to waiters first-in first-out.
class TKxSemaphore : public TKxTaskControl {
 public:
  void Wait(TKxTask& task, int32_t timeout_ms) override;
  void Release(TKxTask& task);  // by the owner only
  using TKxTaskControl::Release;
  bool IsOwner(const TKxTask& task) const;

 private:
  TKxTask* owner_ = nullptr;
};

}  // namespace tav
