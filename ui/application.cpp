#include "ui/application.h"

#include "runtime/debug_manager.h"

namespace tav {

namespace {
template <typename Work>
void RunGuarded(Work&& work) {
  try {
    work();
  } catch (const std::exception& e) {
    DebugError(e.what());
  } catch (...) {
    DebugError("Unknown exception in the message loop");
  }
}
}  // namespace

TApplication::TApplication() : loop_thread_(std::this_thread::get_id()) { SetMessageLoop(this); }

TApplication::~TApplication() {
  if (MessageLoop() == this) SetMessageLoop(nullptr);
}

void TApplication::Run() {
  RunUntil([this] { return Terminated(); });
}

void TApplication::RunUntil(const std::function<bool()>& done) {
  while (!done() && !Terminated()) HandleMessage();
}

void TApplication::HandleMessage() {
  {
    std::lock_guard guard(lock_);
    woken_ = false;  // a wake from here on ends the sleep below at once
  }
  RunPosted();
  if (!RunIdleHandlers()) return;
  std::unique_lock guard(lock_);
  wake_.wait(guard, [this] { return woken_ || terminated_ || !posted_.empty(); });
}

void TApplication::RunPosted() {
  std::deque<std::function<void()>> work;
  {
    std::lock_guard guard(lock_);
    work.swap(posted_);
  }
  for (auto& item : work) RunGuarded(item);
}

bool TApplication::RunIdleHandlers() {
  bool done = true;
  // By index: a handler may add handlers.
  for (size_t i = 0; i < idle_handlers_.size(); ++i) {
    bool handler_done = true;
    RunGuarded([&] { handler_done = idle_handlers_[i](); });
    done = done && handler_done;
  }
  return done;
}

void TApplication::Terminate() {
  {
    std::lock_guard guard(lock_);
    terminated_ = true;
  }
  wake_.notify_all();
}

bool TApplication::Terminated() const {
  std::lock_guard guard(lock_);
  return terminated_;
}

void TApplication::AddIdleHandler(std::function<bool()> handler) {
  idle_handlers_.push_back(std::move(handler));
}

void TApplication::Wake() {
  {
    std::lock_guard guard(lock_);
    woken_ = true;
  }
  wake_.notify_all();
}

void TApplication::Post(std::function<void()> work) {
  {
    std::lock_guard guard(lock_);
    posted_.push_back(std::move(work));
  }
  wake_.notify_all();
}

bool TApplication::IsLoopThread() const { return std::this_thread::get_id() == loop_thread_; }

}  // namespace tav
