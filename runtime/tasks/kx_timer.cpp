/*
 * Fires timer callbacks one after another on a single thread that works through a linked list
 * sorted by due time. Setting or stopping a timer edits the list under the queue's lock; Execute
 * takes the due head off, puts a periodic one back and runs the handler with the lock released.
 * Each set or stop raises the timer's epoch, which is how a running handler learns that its firing
 * is stale. Freeing a timer first unlinks it, then waits for its handler.
 */
#include "runtime/tasks/kx_timer.h"

#include <unistd.h>

#include <chrono>

#include "runtime/debug/debug_history.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/text/format.h"
#include "runtime/tasks/kx_clock.h"

namespace tav {

TKxTimer::~TKxTimer() {
  // Stop comes first: a periodic timer is back in the list while its handler runs, and could fire
  // again after the wait.
  Stop();
  TimerQueue().WaitWhileRunning(*this);
}

void TKxTimer::SetTimer(bool periodic, bool enable, int64_t interval_ms) {
  TKxTimerQueue& queue = TimerQueue();
  std::lock_guard guard(queue.lock_);
  ++epoch_;
  if (queued_) queue.Remove(*this);
  interval_ = interval_ms;
  periodic_ = periodic;
  if (enable) queue.Insert(*this, queue.Now());
}

// Returns without waiting for a handler that is already running; that handler then sees
// IsCurrentFiring turn false.
void TKxTimer::Stop() {
  TKxTimerQueue& queue = TimerQueue();
  std::lock_guard guard(queue.lock_);
  ++epoch_;
  if (queued_) queue.Remove(*this);
}

int64_t TKxTimer::RemainingTime() const {
  TKxTimerQueue& queue = TimerQueue();
  std::lock_guard guard(queue.lock_);
  const int64_t remaining = due_time_ - queue.Now();
  return remaining > 0 ? remaining : 0;
}

bool TKxTimer::Queued() const {
  std::lock_guard guard(TimerQueue().lock_);
  return queued_;
}

void TKxTimer::DoTimer() {
  if (OnTimer) OnTimer();
}

TKxTimerQueue::TKxTimerQueue() : TOurThread("KxTimerQueue") { Start(); }

TKxTimerQueue::~TKxTimerQueue() {
  {
    // Under the lock, so the flag cannot be set between the thread's test of Terminated and its
    // wait, where the notification would be lost.
    std::lock_guard guard(lock_);
    Terminate();
  }
  event_.notify_all();
  WaitFor();
}

void TKxTimerQueue::SetClock(TClock clock) {
  std::lock_guard guard(lock_);
  clock_ = std::move(clock);
  event_.notify_one();
}

// Under the lock, so that the thread either sees the new time or already waits for the call.
void TKxTimerQueue::ClockMoved() {
  std::lock_guard guard(lock_);
  event_.notify_one();
}

bool TKxTimerQueue::Lagging() {
  std::lock_guard guard(lock_);
  return running_ || (head_ && head_->due_time_ <= Now());
}

int64_t TKxTimerQueue::Now() const { return clock_ ? clock_() : KxGetMilliseconds(); }

int64_t TKxTimerQueue::Time() {
  std::lock_guard guard(lock_);
  return Now();
}

void TKxTimerQueue::Insert(TKxTimer& timer, int64_t now) {
  timer.due_time_ = now + timer.interval_;
  timer.queued_ = true;
  TKxTimer* after = nullptr;
  TKxTimer* before = head_;
  // With due times 100, 200 and 200 queued, a new 200 goes behind both; a new 50 becomes the head
  // and wakes the thread, which was sleeping until 100.
  while (before && before->due_time_ <= timer.due_time_) {
    after = before;
    before = before->next_;
  }
  timer.previous_ = after;
  timer.next_ = before;
  if (before) before->previous_ = &timer;
  if (after) {
    after->next_ = &timer;
  } else {
    head_ = &timer;
    event_.notify_one();
  }
}

void TKxTimerQueue::Remove(TKxTimer& timer) {
  if (timer.previous_) {
    timer.previous_->next_ = timer.next_;
  } else {
    head_ = timer.next_;
  }
  if (timer.next_) timer.next_->previous_ = timer.previous_;
  timer.previous_ = timer.next_ = nullptr;
  timer.queued_ = false;
}

void TKxTimerQueue::WaitWhileRunning(TKxTimer& timer) {
  if (gettid() == ThreadID()) return;  // a handler freeing its own timer
  std::unique_lock guard(lock_);
  finished_.wait(guard, [&] { return running_ != &timer; });
}

void TKxTimerQueue::Execute() {
  std::unique_lock guard(lock_);
  while (!Terminated()) {
    TKxTimer* timer = head_;
    if (!timer) {
      event_.wait(guard);
      continue;
    }
    const int64_t now = Now();
    if (timer->due_time_ > now) {
      if (clock_) {
        event_.wait(guard);
      } else {
        // due_time_ is read here as milliseconds since steady_clock's zero, so KxGetMilliseconds
        // must count from there too.
        event_.wait_until(guard, std::chrono::steady_clock::time_point(
                                     std::chrono::milliseconds(timer->due_time_)));
      }
      continue;
    }
    Remove(*timer);
    // The next period counts from this firing, so delays add up rather than catch up.
    if (timer->periodic_) Insert(*timer, now);
    timer->fired_epoch_ = timer->epoch_.load();
    running_ = timer;
    guard.unlock();
    try {
      timer->DoTimer();
    } catch (const std::exception& e) {
      DebugError(Format("KxTimerQueue: %s", e.what()));
    } catch (...) {
      DebugError("KxTimerQueue: unknown exception in a timer handler");
    }
    guard.lock();
    // From here on the timer is not touched, because its handler may have freed it.
    running_ = nullptr;
    finished_.notify_all();
  }
}

TKxTimerQueue& TimerQueue() {
  static TKxTimerQueue* queue = [] {
    auto* created = new TKxTimerQueue;
    AddDebugHistoryLine(Format("%s(ID: %lld - Priority: %s) created.", created->Name(),
                               static_cast<long long>(created->ThreadID()),
                               created->GetPriorityText()));
    return created;
  }();
  return *queue;
}

}  // namespace tav
