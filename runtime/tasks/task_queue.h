#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav {

class TKxScheduler;

// One deferred call: the callback and the value it is called with.
struct TTaskItem {
  std::function<void(int32_t)> Callback;
  int32_t Value = 0;
};

// Deferred calls run later on a scheduler by the task "TaskQueue", one per step, in the order
// added; between two of them every other ready task gets its turn. GUI thread only. Calls still
// queued when the queue is freed are not run.
class TTaskQueue {
 public:
  explicit TTaskQueue(TKxScheduler& scheduler);  // the task is started at once
  TTaskQueue(const TTaskQueue&) = delete;
  TTaskQueue& operator=(const TTaskQueue&) = delete;

  void Add(int32_t value, std::function<void(int32_t)> callback);
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }

 private:
  void Step();

  std::deque<TTaskItem> items_;
  TKxSignal signal_;
  TKxTask task_;  // last: its step uses the members above
};

}  // namespace tav
