#include "runtime/tasks/task_queue.h"

namespace tav {

TTaskQueue::TTaskQueue(TKxScheduler& scheduler) : task_(scheduler, "TaskQueue") {
  task_.OnExecute = [this](TKxTask&) { Step(); };
  task_.Start();
}

void TTaskQueue::Add(int32_t value, std::function<void(int32_t)> callback) {
  items_.push_back({std::move(callback), value});
  signal_.SetSignal(true);
}

void TTaskQueue::Step() {
  if (items_.empty()) {
    signal_.SetSignal(false);
    task_.WaitFor(signal_, KxInfinite);
    return;
  }
  // Unlinked before the call: a call that fails is logged by the task once and dropped, rather
  // than called again at every following step.
  TTaskItem item = std::move(items_.front());
  items_.pop_front();
  if (item.Callback) item.Callback(item.Value);
}

}  // namespace tav
