#pragma once

#include "script/values/script_limits.h"

namespace tav::test {

// Limits small enough that a runaway script meets them at once: 1000 operands, 100 execution
// levels, 200 dictionaries, strings of 1,000,000 characters, collections of 10,000 elements.
inline constexpr TScriptLimits kSmallScriptLimits{1000, 100, 200, 1'000'000, 10'000};

// Sets the limits of scripts while it lives, and puts the earlier ones back. Contexts take
// their stack maxima when they are made, so it must be made before them.
class TScopedScriptLimits {
 public:
  explicit TScopedScriptLimits(const TScriptLimits& limits) : earlier_(ScriptLimits()) {
    ScriptLimits() = limits;
  }
  ~TScopedScriptLimits() { ScriptLimits() = earlier_; }
  TScopedScriptLimits(const TScopedScriptLimits&) = delete;
  TScopedScriptLimits& operator=(const TScopedScriptLimits&) = delete;

 private:
  TScriptLimits earlier_;
};

}  // namespace tav::test
