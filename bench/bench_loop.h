#pragma once
// The main scheduler's message loop of the benchmarks that run the program's tasks.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "runtime/message_loop.h"
#include "runtime/tasks/kx_scheduler.h"

namespace tav::bench {

// The main scheduler's message loop: the bench's thread steps it and sleeps until a task is
// ready again, as the program's loop does.
class BenchLoop : public TMessageLoop {
 public:
  void AddIdleHandler(std::function<bool()>) override {}
  void Wake() override {
    std::lock_guard guard(lock_);
    woken_ = true;
    wake_.notify_one();
  }
  void Post(std::function<void()> work) override { work(); }
  bool IsLoopThread() const override { return true; }

  void RunUntil(TKxScheduler& scheduler, const std::function<bool()>& done) {
    while (!done()) {
      if (scheduler.ReadyCount() > 0) {
        scheduler.RunStep();
        continue;
      }
      std::unique_lock guard(lock_);
      wake_.wait_for(guard, std::chrono::milliseconds(10), [this] { return woken_; });
      woken_ = false;
    }
  }

 private:
  std::mutex lock_;
  std::condition_variable wake_;
  bool woken_ = false;
};

}  // namespace tav::bench
