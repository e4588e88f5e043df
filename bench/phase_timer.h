#pragma once
// The time of one phase of a benchmark's iterations, and the counters of two phases side by side.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "tests/support/cpu_time.h"

namespace tav::bench {

// Sums the wall-clock time and the processor time of all threads of each run of a phase.
class PhaseTimer {
 public:
  using Clock = std::chrono::steady_clock;

  // Runs work and adds the time it took; returns what work returns.
  template <class Work>
  decltype(auto) Time(Work&& work) {
    const Lap lap(*this);
    return work();
  }

  Clock::duration Wall() const { return wall_; }
  double CpuSeconds() const { return cpu_seconds_; }

 private:
  class Lap {
   public:
    explicit Lap(PhaseTimer& timer) : timer_(timer) {}
    ~Lap() {
      timer_.wall_ += Clock::now() - start_;
      timer_.cpu_seconds_ += test::ProcessCpuSeconds() - cpu_start_;
    }
    Lap(const Lap&) = delete;
    Lap& operator=(const Lap&) = delete;

   private:
    PhaseTimer& timer_;
    const double cpu_start_ = test::ProcessCpuSeconds();
    const Clock::time_point start_ = Clock::now();
  };

  Clock::duration wall_{};
  double cpu_seconds_ = 0;
};

// Per iteration: "<first>_ms" and "<second>_ms", the wall-clock time of each phase, their "ratio"
// (second to first), and "<first>_cpu_ms" and "<second>_cpu_ms", their processor time.
inline void CountSideBySide(benchmark::State& state, const std::string& first_name,
                            const PhaseTimer& first, const std::string& second_name,
                            const PhaseTimer& second) {
  const double iterations = static_cast<double>(state.iterations());
  const auto milliseconds = [iterations](PhaseTimer::Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() / iterations;
  };
  state.counters[first_name + "_ms"] = milliseconds(first.Wall());
  state.counters[second_name + "_ms"] = milliseconds(second.Wall());
  state.counters["ratio"] = milliseconds(second.Wall()) / milliseconds(first.Wall());
  state.counters[first_name + "_cpu_ms"] = first.CpuSeconds() * 1e3 / iterations;
  state.counters[second_name + "_cpu_ms"] = second.CpuSeconds() * 1e3 / iterations;
}

}  // namespace tav::bench
