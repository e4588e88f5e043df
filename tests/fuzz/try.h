#pragma once

#include "runtime/exception.h"

namespace tav::fuzz {

// Runs the action; a program exception is an answer that the input may deserve, so it ends only
// the action. Anything else (a crash, a foreign exception) is a finding.
template <class TAction>
void Try(TAction action) {
  try {
    action();
  } catch (const Exception&) {
  }
}

}  // namespace tav::fuzz
