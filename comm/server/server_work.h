#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav {

class TKxScheduler;

// Runs work handed over from any thread on a task of the scheduler, in the order it came. An
// error of one piece is logged and the next runs.
class TServerWork {
 public:
  explicit TServerWork(TKxScheduler& scheduler);
  TServerWork(const TServerWork&) = delete;
  TServerWork& operator=(const TServerWork&) = delete;

  void Add(std::function<void()> work);
  void Stop() { task_.Stop(); }  // on the scheduler's thread

 private:
  void Step(TKxTask& task);

  std::mutex lock_;
  std::deque<std::function<void()>> queued_;
  TKxSignal arrived_;
  TKxTask task_;
};

}  // namespace tav
