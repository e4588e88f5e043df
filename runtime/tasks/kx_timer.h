#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "runtime/tasks/our_thread.h"

namespace tav {

class TKxTimerQueue;

// A one-shot or periodic callback on the timer-queue thread. The owner may free a timer at any
// time: freeing it while its handler runs on the timer thread waits for the handler to end.
class TKxTimer {
 public:
  TKxTimer() = default;
  virtual ~TKxTimer();
  TKxTimer(const TKxTimer&) = delete;
  TKxTimer& operator=(const TKxTimer&) = delete;

  void SetTimer(bool periodic, bool enable, int64_t interval_ms);
  void Stop();
  int64_t RemainingTime() const;  // 0 once due
  bool Queued() const;

  // Called from a handler: false when the timer was set or stopped again after this firing
  // was taken from the queue, so that the firing is stale and must be ignored.
  bool IsCurrentFiring() const { return epoch_ == fired_epoch_; }

  std::function<void()> OnTimer;  // set while the timer is idle

 protected:
  virtual void DoTimer();

 private:
  friend class TKxTimerQueue;
  TKxTimer* previous_ = nullptr;
  TKxTimer* next_ = nullptr;
  bool queued_ = false;
  int64_t due_time_ = 0;
  int64_t interval_ = 0;
  bool periodic_ = false;
  std::atomic<uint64_t> epoch_{0};
  std::atomic<uint64_t> fired_epoch_{0};
};

// The one queue of timers, sorted by due time (equal due times in the order queued), served by
// the thread "KxTimerQueue", which sleeps until the head is due or changes.
class TKxTimerQueue : public TOurThread {
 public:
  // Milliseconds of the time the queue goes by.
  using TClock = std::function<int64_t()>;

  TKxTimerQueue();
  ~TKxTimerQueue() override;

  // Puts the queue on a clock that its owner moves on, calling ClockMoved each time, so that
  // timers fire when a test says; nullptr returns it to the monotonic clock. Due times already
  // set stay as they are.
  void SetClock(TClock clock);
  void ClockMoved();
  // The time the queue goes by, in milliseconds: what a time-out set now is counted from.
  int64_t Time();
  // A timer is due and not yet fired, or its handler runs: the queue lags behind its clock.
  bool Lagging();

 protected:
  void Execute() override;

 private:
  friend class TKxTimer;
  // Both with lock_ held. Insert queues the timer due its interval after now, behind every
  // timer due no later.
  void Insert(TKxTimer& timer, int64_t now);
  void Remove(TKxTimer& timer);
  int64_t Now() const;  // with lock_ held
  void WaitWhileRunning(TKxTimer& timer);  // until its handler has returned

  std::mutex lock_;
  std::condition_variable event_;     // the head changed
  std::condition_variable finished_;  // a handler returned
  TKxTimer* head_ = nullptr;
  TKxTimer* running_ = nullptr;
  TClock clock_;  // none: the monotonic clock
};

// The process-wide timer queue, created with its thread on first use and never freed.
TKxTimerQueue& TimerQueue();

}  // namespace tav
