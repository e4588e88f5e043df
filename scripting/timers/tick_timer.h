#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "scripting/native/script_class_of.h"

namespace tav {

// The native object of "Timer": a deadline on the program's millisecond clock that a script
// polls. It never started, its deadline is the clock's zero, long past.
class TTickTimer {
 public:
  using TClock = std::function<int64_t()>;

  explicit TTickTimer(const TScriptSystemSource& system);

  static std::span<const TScriptMethod<TTickTimer>> Methods();
  // The clock every timer reads; nullptr returns them to KxGetMilliseconds.
  static void SetClock(TClock clock);

  void Start(TContextInterfaceImplementation& context);  // a duration in ms
  void IsExpired(TContextInterfaceImplementation& context);
  void TicksToGo(TContextInterfaceImplementation& context);

 private:
  int64_t expiry_ = 0;  // in ms of the clock
};

using TTimerScriptClass = TScriptClassOf<TTickTimer>;

}  // namespace tav
