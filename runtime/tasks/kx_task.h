#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "runtime/tasks/kx_timer.h"

namespace tav {

class TKxScheduler;
class TKxTaskControl;

enum TKxTaskState : uint8_t { tsCreated = 0, tsReady = 1, tsSuspended = 2, tsTerminated = 3 };

// How the last wait ended.
enum TKxWaitResult : uint8_t {
  wrDone = 0,
  wrTimeout = 1,
  wrNotAvailable = 2,
  wrDestroyed = 3,
  wrStopped = 4,
};

constexpr int32_t KxInfinite = 0x7FFFFFFF;  // a wait without time-out
constexpr int32_t KxNoWait = -1;            // complete the wait at once, available or not
constexpr uint8_t KxPriorities = 5;         // 0 is served first
constexpr uint8_t KxDefaultPriority = 2;

// A cooperative task: its scheduler calls its step while it is ready. A step never blocks; to
// wait it calls WaitFor or Sleep and returns, and its next step reads WaitResult(). A task is
// never freed from inside its own step; freed on another thread, it waits for a running step.
class TKxTask {
 public:
  using Handler = std::function<void(TKxTask&)>;

  explicit TKxTask(const std::string& name);          // on the main scheduler
  TKxTask(TKxScheduler& scheduler, std::string name);  // on a given scheduler
  virtual ~TKxTask();
  TKxTask(const TKxTask&) = delete;
  TKxTask& operator=(const TKxTask&) = delete;

  void Start();
  void Stop();
  void Terminate();
  void SetPriority(uint8_t value);
  void WaitFor(TKxTaskControl& control, int32_t timeout_ms);
  void Sleep(int32_t ms);

  // Used by wait objects, with the wait lock held.
  void Suspend(TKxTaskControl* control, int32_t timeout_ms);
  void Resume(TKxTaskControl* control, uint8_t result);

  void RunStep();  // by the scheduler, after BeginStep

  const std::string& Name() const { return name_; }
  uint8_t State() const { return state_; }
  uint8_t WaitResult() const { return wait_result_; }
  void SetWaitResult(uint8_t result) { wait_result_ = result; }
  uint8_t Priority() const { return priority_; }
  bool InStep() const { return in_step_; }
  TKxScheduler& Scheduler() const { return scheduler_; }
  TKxTaskControl* WaitObject() const;

  Handler OnExecute;
  Handler OnSuspend;
  Handler OnResume;
  Handler OnTimeout;

 protected:
  virtual void ExecuteStep();

 private:
  friend class TKxScheduler;
  friend class TKxTaskControl;

  void TimerExpired();  // the end of a sleep or of a wait's time-out
  void BeginStep();     // by the scheduler as it takes the task, under its lock
  void WaitWhileStepping() const;  // unless called from inside the step
  // The ring operations of ready rings and wait rings: join at the end (just before the head),
  // leave from anywhere; both in constant time.
  void JoinRing(TKxTask*& head);
  void LeaveRing(TKxTask*& head);

  std::string name_;
  std::atomic<uint8_t> state_{tsCreated};
  std::atomic<bool> in_step_{false};
  std::thread::id stepping_thread_;
  std::atomic<uint8_t> wait_result_{wrDone};
  TKxTask* previous_ = nullptr;  // links of the one ring the task is in
  TKxTask* next_ = nullptr;
  uint8_t priority_ = KxDefaultPriority;
  TKxTimer timer_;
  TKxTaskControl* wait_object_ = nullptr;
  bool stopping_ = false;  // under the wait lock: Stop resumes without making the task ready
  TKxScheduler& scheduler_;
};

}  // namespace tav
