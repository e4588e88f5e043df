#pragma once

#include "runtime/tasks/kx_scheduler.h"

namespace tav::fuzz {

// Runs the scheduler's ready steps, at most `most` of them, so that a run that keeps itself busy
// still ends.
inline void RunReady(TKxScheduler& scheduler, int most) {
  for (int steps = 0; scheduler.ReadyCount() > 0 && steps < most; ++steps) scheduler.RunStep();
}

// An object kept to the process's end: freed at exit it would meet the thread's pool of recycled
// objects gone before it.
template <class T>
T& NeverFreed() {
  static T& object = *new T;
  return object;
}

}  // namespace tav::fuzz
