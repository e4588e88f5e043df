/*
 * Pieces of work are queued under the lock, and the task's step swaps the whole queue out and runs
 * it unlocked, so that Add does not wait for running work and a piece may itself add more.
 */
#include "comm/server/server_work.h"

#include <exception>
#include <string>
#include <utility>

#include "runtime/debug/debug_manager.h"

namespace tav {

TServerWork::TServerWork(TKxScheduler& scheduler) : task_(scheduler, "VeskServer.Work") {
  task_.OnExecute = [this](TKxTask& task) { Step(task); };
  task_.Start();
}

void TServerWork::Add(std::function<void()> work) {
  const std::lock_guard guard(lock_);
  queued_.push_back(std::move(work));
  arrived_.SetSignal(true);
}

void TServerWork::Step(TKxTask& task) {
  std::deque<std::function<void()>> taken;
  {
    const std::lock_guard guard(lock_);
    taken.swap(queued_);
    arrived_.SetSignal(false);  // under the lock: work added from now on sets it again
  }
  for (const auto& work : taken) {
    try {
      work();
    } catch (const std::exception& e) {
      DebugError(std::string("VeskServer: ") + e.what());
    }
  }
  // Work added while the loop ran has set the signal again, so it is not slept through.
  task.WaitFor(arrived_, KxInfinite);
}

}  // namespace tav
