#include "runtime/tasks/kx_scheduler.h"

#include <future>

#include "runtime/message_loop.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav {

TKxScheduler* MainScheduler = nullptr;

// Named before it starts: a name set afterwards could meet the thread naming itself at its start.
TKxSchedulerThread::TKxSchedulerThread(TKxScheduler& scheduler, const std::string& name)
    : TOurThread(name), scheduler_(scheduler) {
  SetPriority(TThreadPriority::tpLower);
  Start();
}

void TKxSchedulerThread::Execute() {
  while (!Terminated()) scheduler_.RunStep();
}

TKxScheduler::TKxScheduler() = default;

TKxScheduler::TKxScheduler(const std::string& thread_name)
    : threaded_(true), wake_(std::make_shared<TKxThreadWake>()) {
  thread_ = std::make_unique<TKxSchedulerThread>(*this, thread_name);
}

TKxScheduler::~TKxScheduler() {
  if (!thread_) return;
  {
    std::lock_guard guard(lock_);
    terminating_ = true;
    thread_->Terminate();
  }
  wake_->Wake();
  thread_->WaitFor();
}

void TKxScheduler::RunStep() {
  if (in_step_) return;  // a step that runs a message loop cannot start a nested step
  in_step_ = true;
  if (TKxTask* task = TakeNext()) {
    task->RunStep();
  } else if (threaded_) {
    WaitForReady();
  }
  in_step_ = false;
}

bool TKxScheduler::ApplicationIdle() {
  // Inside a step (a modal loop) no step can run: let the loop sleep rather than spin.
  if (in_step_ || ReadyCount() == 0) return true;
  RunStep();
  // The step may have brought about what the loop waits for: it looks again before sleeping.
  return false;
}

TKxTask* TKxScheduler::TakeNext() {
  std::lock_guard guard(lock_);
  for (TKxTask*& head : rings_) {
    if (head) {
      TKxTask* task = head;
      head = task->next_;
      task->BeginStep();  // under the lock: whoever frees the task after removing it sees this
      return task;
    }
  }
  return nullptr;
}

// May return spuriously: the thread's loop then looks again.
void TKxScheduler::WaitForReady() {
  const uint32_t ticket = wake_->Ticket();
  {
    std::lock_guard guard(lock_);
    if (ready_count_ > 0 || terminating_) return;
  }
  wake_->Sleep(ticket);
}

void TKxScheduler::AddReady(TKxTask& task) {
  std::lock_guard wait_guard(KxWaitLock());  // held by every caller: the wake follows its release
  bool was_idle;
  {
    std::lock_guard guard(lock_);
    task.JoinRing(rings_[task.priority_]);
    was_idle = ready_count_++ == 0;
  }
  if (!was_idle) return;
  if (threaded_) {
    KxWaitLock().WakeAfterUnlock(wake_);
  } else if (loop_) {
    loop_->Wake();
  }
}

void TKxScheduler::RemoveReady(TKxTask& task) {
  std::lock_guard guard(lock_);
  task.LeaveRing(rings_[task.priority_]);
  --ready_count_;
}

int32_t TKxScheduler::ReadyCount() const {
  std::lock_guard guard(lock_);
  return ready_count_;
}

void KxCreateMainScheduler(TMessageLoop& loop) {
  MainScheduler = new TKxScheduler;
  MainScheduler->SetMessageLoop(&loop);
  // Nothing to step once the program has freed its scheduler and the loop still runs.
  loop.AddIdleHandler([] { return !MainScheduler || MainScheduler->ApplicationIdle(); });
}

void KxShutDownScheduler(std::unique_ptr<TKxScheduler>& scheduler,
                         const std::function<void()>& work) {
  std::promise<void> done;
  TKxTask last(*scheduler, "KxShutDownScheduler");
  last.OnExecute = [&](TKxTask& task) {
    struct Done {
      std::promise<void>& done;
      ~Done() { done.set_value(); }  // also when work fails
    } signal{done};
    task.Stop();
    work();
  };
  last.Start();
  done.get_future().wait();
  scheduler.reset();  // joins the thread, which is past the last step then
}

}  // namespace tav
