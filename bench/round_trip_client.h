#pragma once
// A task on a driver's own threaded scheduler that sends a telegram and waits for the reply, as
// the server's actors do, a given number of times in a row.
#include <atomic>
#include <functional>
#include <utility>

#include "runtime/tasks/kx_scheduler.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav::bench {

class RoundTripClient {
 public:
  RoundTripClient(TKxScheduler& scheduler, std::function<void()> send)
      : send_(std::move(send)), task_(scheduler, "Client") {
    task_.OnExecute = [this](TKxTask& task) { Step(task); };
  }

  void Replied() { replied_.SetSignal(true); }  // from the driver's receive handler

  void RoundTrips(int count) {
    remaining_ = count;
    waiting_ = false;
    finished_ = false;
    task_.Start();
    finished_.wait(false);
  }

 private:
  void Step(TKxTask& task) {
    if (waiting_ && task.WaitResult() != wrDone) return;
    if (waiting_ && --remaining_ == 0) {
      task.Terminate();
      finished_ = true;
      finished_.notify_one();
      return;
    }
    replied_.SetSignal(false);
    send_();
    waiting_ = true;
    task.WaitFor(replied_, KxInfinite);
  }

  const std::function<void()> send_;
  TKxSignal replied_;
  TKxTask task_;  // kept: a step may still be ending when a batch is
  int remaining_ = 0;
  bool waiting_ = false;
  std::atomic<bool> finished_{false};
};

}  // namespace tav::bench
