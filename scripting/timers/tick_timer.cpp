/*
 * Keeps a deadline as clock time plus duration and answers polls by comparing it with a new
 * reading of the one clock that all timers share.
 */
#include "scripting/timers/tick_timer.h"

#include <array>
#include <limits>
#include <utility>

#include "runtime/tasks/kx_clock.h"
#include "script/native/context_interface_implementation.h"

namespace tav {

namespace {

constexpr std::array<TScriptMethod<TTickTimer>, 3> kMethods = {{
    {"Start", &TTickTimer::Start},
    {"IsExpired", &TTickTimer::IsExpired},
    {"TicksToGo", &TTickTimer::TicksToGo},
}};

TTickTimer::TClock& Clock() {
  static TTickTimer::TClock clock;
  return clock;
}

int64_t Now() { return Clock() ? Clock()() : KxGetMilliseconds(); }

// a + b, held at the ends of the range instead of wrapping round.
int64_t SaturatedAdd(int64_t a, int64_t b) {
  int64_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // Only operands of the same sign can overflow, so the sign of b tells which end was passed: the
  // maximum plus 1 stays the maximum.
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

TTickTimer::TTickTimer(const TScriptSystemSource&) {}

std::span<const TScriptMethod<TTickTimer>> TTickTimer::Methods() { return kMethods; }

void TTickTimer::SetClock(TClock clock) { Clock() = std::move(clock); }

void TTickTimer::Start(TContextInterfaceImplementation& context) {
  expiry_ = SaturatedAdd(Now(), context.PopInteger());
}

void TTickTimer::IsExpired(TContextInterfaceImplementation& context) {
  // Strictly later: at 1500 a deadline of 1500 has 0 ticks to go yet is not expired, at 1501 it
  // is.
  context.PushBoolean(Now() > expiry_);
}

void TTickTimer::TicksToGo(TContextInterfaceImplementation& context) {
  // Goes negative once the deadline is past: -1 at 1501 for a deadline of 1500.
  context.PushInteger(SaturatedAdd(expiry_, -Now()));
}

}  // namespace tav
