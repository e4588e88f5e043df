#pragma once
// The short form of the benchmarks, in which the tests run each benchmark to see that it still
// runs: with TAV_BENCH_SHORT set in the environment, a benchmark runs one small case once (one
// iteration, one repetition, the first of its sizes, lines not paced). Its figures mean nothing.
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace tav::bench {

inline bool ShortForm() {
  static const bool short_form = std::getenv("TAV_BENCH_SHORT") != nullptr;
  return short_form;
}

// The figure of a full run, or that of the short form.
template <class T>
T FullOr(T full, T short_form) {
  return ShortForm() ? short_form : full;
}

// Iterations or repetitions of a full run; one in the short form.
inline int FullCount(int full) { return FullOr(full, 1); }

// The minimum time of a full run in seconds; in the short form one iteration reaches it.
inline double FullMinTime(double full) { return FullOr(full, 1e-9); }

// The line speed of a paced benchmark; in the short form the line is not paced.
inline int FullBaud(int full) { return FullOr(full, 0); }

// The cases of a full run (for ArgsProduct); in the short form the first alone.
inline std::vector<int64_t> FullCases(std::vector<int64_t> full) {
  if (ShortForm()) full.resize(1);
  return full;
}

}  // namespace tav::bench
