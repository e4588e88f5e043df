#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace tav {

class TContextInterfaceImplementation;

// The wait of a native object's method for something outside the script: a device, a service,
// a port. The script waits for this object and no other; the completion continues it only while
// that wait lasts, on the GUI thread, whichever thread completes. A completion that comes after
// the wait ended (its time-out, the end of the run, the object freed) changes nothing, and a
// time-out that comes after the completion counts as the completion.
//   first entry:  wait_.Begin(context, 1, timeout, [&] { driver.Receive(); });
//   completion:   wait_.Complete();  // any thread
//   re-entry:     const bool completed = wait_.Finish();
class TScriptWait {
 public:
  // 0x7FFFFFFF: no time-out.
  static constexpr uint32_t kNoTimeOut = 0x7FFFFFFF;

  TScriptWait();
  ~TScriptWait();  // a wait in progress ends: its completion continues nothing
  TScriptWait(const TScriptWait&) = delete;
  TScriptWait& operator=(const TScriptWait&) = delete;

  // Runs start, which begins the work; unless start raises, the context's script then waits for
  // this object for timeout_ms with the call state given, so that the method runs again with it
  // when the call state is not 0. A completion during start continues the script at once.
  void Begin(TContextInterfaceImplementation& context, int32_t call_state, uint32_t timeout_ms,
             const std::function<void()>& start);
  // The work is done; from any thread. The script goes on through the message loop.
  void Complete();
  // Complete as a callable that may outlive this object, for work that calls back later.
  std::function<void()> Completion() const;
  // At the re-entry: whether the wait ended by its completion, not by its time-out. The wait is
  // over; Expired tells the other outcome until the next Begin.
  bool Finish();
  bool Expired() const;

  // A time-out as scripts give it: 0 or less for none.
  static uint32_t TimeOutOf(int64_t milliseconds);

 private:
  struct TCore;

  std::shared_ptr<TCore> core_;
};

}  // namespace tav
