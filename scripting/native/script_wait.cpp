#include "scripting/native/script_wait.h"

#include <exception>
#include <mutex>
#include <utility>

#include "runtime/debug/debug_manager.h"
#include "runtime/message_loop.h"
#include "script/interpreter/sl_context.h"
#include "script/native/context_interface_implementation.h"

namespace tav {

namespace {
enum TPhase : uint8_t { wpIdle, wpWaiting, wpCompleted, wpTimedOut, wpAbandoned };
}  // namespace

// What completions and the context's word on the end of a wait reach, also once the object is
// gone. The serial tells the waits of one object apart, so that a late completion finds its own
// wait over. The context is touched on the GUI thread only; the lock makes every change of the
// phase one step against a completing thread.
struct TScriptWait::TCore : std::enable_shared_from_this<TCore> {
  // From any thread: the wait in progress has its outcome; the script goes on on the GUI thread.
  void Complete() {
    uint64_t completed;
    {
      std::lock_guard guard(lock);
      if (phase != wpWaiting) return;
      phase = wpCompleted;
      completed = serial;
    }
    // The script goes on on the loop's thread; without a loop everything runs on one thread.
    PostToLoopThread([core = weak_from_this(), completed] {
      if (const std::shared_ptr<TCore> alive = core.lock()) alive->Apply(completed);
    });
  }

  // On the GUI thread: continues the script of the wait, if it still waits for this core.
  void Apply(uint64_t wait) {
    TContextInterfaceImplementation* waiting;
    {
      std::lock_guard guard(lock);
      if (wait != serial || !context) return;
      waiting = std::exchange(context, nullptr);
    }
    try {
      if (waiting->Context().IsWaitingFor(this)) waiting->Continue(this);
    } catch (const std::exception& e) {
      DebugError(e.what());
    }
  }

  // The context ended the wait otherwise: by its time-out, or the run or the context ended.
  void Ended(uint64_t wait, TSLContext::TWaitEnd how) {
    std::lock_guard guard(lock);
    if (wait != serial) return;
    context = nullptr;
    // A completion already in counts: its data is there.
    if (phase == wpWaiting) phase = how == TSLContext::weTimedOut ? wpTimedOut : wpAbandoned;
  }

  std::mutex lock;
  TPhase phase = wpIdle;
  uint64_t serial = 0;
  TContextInterfaceImplementation* context = nullptr;  // while its script waits for this core
  bool expired = false;
};

TScriptWait::TScriptWait() : core_(std::make_shared<TCore>()) {}

TScriptWait::~TScriptWait() {
  std::lock_guard guard(core_->lock);
  core_->phase = wpIdle;
  core_->context = nullptr;
  ++core_->serial;
}

void TScriptWait::Begin(TContextInterfaceImplementation& context, int32_t call_state,
                        uint32_t timeout_ms, const std::function<void()>& start) {
  uint64_t serial;
  {
    std::lock_guard guard(core_->lock);
    core_->phase = wpWaiting;
    core_->context = nullptr;
    core_->expired = false;
    serial = ++core_->serial;
  }
  try {
    start();
  } catch (...) {
    std::lock_guard guard(core_->lock);
    core_->phase = wpIdle;
    throw;
  }
  context.SetCallState(call_state);
  context.Wait(core_.get(), timeout_ms);
  context.Context().SetWaitEndHandler(
      [core = std::weak_ptr<TCore>(core_), serial](TSLContext::TWaitEnd how) {
        if (const std::shared_ptr<TCore> alive = core.lock()) alive->Ended(serial, how);
      });
  bool completed;
  {
    std::lock_guard guard(core_->lock);
    core_->context = &context;
    completed = core_->phase == wpCompleted;
  }
  if (completed) core_->Apply(serial);
}

void TScriptWait::Complete() { core_->Complete(); }

std::function<void()> TScriptWait::Completion() const {
  return [core = std::weak_ptr<TCore>(core_)] {
    if (const std::shared_ptr<TCore> alive = core.lock()) alive->Complete();
  };
}

bool TScriptWait::Finish() {
  std::lock_guard guard(core_->lock);
  const bool completed = core_->phase == wpCompleted;
  core_->expired = !completed;
  core_->phase = wpIdle;
  core_->context = nullptr;
  ++core_->serial;
  return completed;
}

bool TScriptWait::Expired() const {
  std::lock_guard guard(core_->lock);
  return core_->expired;
}

uint32_t TScriptWait::TimeOutOf(int64_t milliseconds) {
  return milliseconds <= 0 || milliseconds >= kNoTimeOut ? kNoTimeOut
                                                         : static_cast<uint32_t>(milliseconds);
}

}  // namespace tav
