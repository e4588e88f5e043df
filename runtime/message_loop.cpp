#include "runtime/message_loop.h"

#include <mutex>

namespace tav {

namespace {

// Held while the loop is installed or removed and while work is handed to it, so that a loop
// once removed is never posted to again while it is being destroyed.
std::mutex loop_lock;
TMessageLoop* installed_loop = nullptr;

// Posts the work unless no loop runs or (with `unless_on_loop`) the caller is on its thread;
// returns whether it did.
bool PostIfRunning(std::function<void()>& work, bool unless_on_loop) {
  std::lock_guard guard(loop_lock);
  if (!installed_loop || (unless_on_loop && installed_loop->IsLoopThread())) return false;
  installed_loop->Post(std::move(work));
  return true;
}

}  // namespace

TMessageLoop* MessageLoop() {
  std::lock_guard guard(loop_lock);
  return installed_loop;
}

void SetMessageLoop(TMessageLoop* loop) {
  std::lock_guard guard(loop_lock);
  installed_loop = loop;
}

void RunOnLoopThread(std::function<void()> work) {
  if (!PostIfRunning(work, true)) work();
}

void PostToLoopThread(std::function<void()> work) {
  if (!PostIfRunning(work, false)) work();
}

}  // namespace tav
