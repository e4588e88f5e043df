// A bracket of the variable service that reads 16 UInt16 device variables by UPID: one request
// message of 16 records through the Vesk server and the RS232 driver to the drive simulator on a
// pseudo-terminal, a 7-byte frame each way per variable, and the answers taken back before the
// service's listeners are told.
// BM_VariableBracket alternates brackets with sets of 16 bare exchanges of the same frames with a
// second simulator's pseudo-terminal, so that both meet the same load of a busy machine. Counters: "bare_us", the 16 bare exchanges; "bracket_us", one bracket from its opening
// until the listeners were told; "adds_per_variable_us" = (bracket_us - bare_us) / 16, what the
// service, its actor, the server and the driver add per variable. On a loaded machine these
// include the waits for a processor, so the same three with "_cpu_us", the processor time of all
// threads, show the work apart from the waiting.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/short_form.h"
#include "bench/variable_drive_line.h"
#include "tests/support/cpu_time.h"

namespace tav::bench {
namespace {

constexpr int kVariables = 16;
constexpr int kBatch = 20;  // brackets, each after a set of bare exchanges, per iteration

void BM_VariableBracket(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  BareVariableLine bare(kVariables);
  VariableDriveLine served(kVariables);
  Clock::duration bare_time{}, bracket_time{};
  double bare_cpu = 0, bracket_cpu = 0;  // seconds
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      const auto start = Clock::now();
      const double cpu_start = test::ProcessCpuSeconds();
      bare.Exchanges();
      const auto middle = Clock::now();
      const double cpu_middle = test::ProcessCpuSeconds();
      served.Bracket(0, kVariables);
      bare_time += middle - start;
      bracket_time += Clock::now() - middle;
      bare_cpu += cpu_middle - cpu_start;
      bracket_cpu += test::ProcessCpuSeconds() - cpu_middle;
    }
  }
  const double brackets = static_cast<double>(state.iterations() * kBatch);
  const auto micros = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / brackets;
  };
  state.counters["bare_us"] = micros(bare_time);
  state.counters["bracket_us"] = micros(bracket_time);
  state.counters["adds_per_variable_us"] = (micros(bracket_time) - micros(bare_time)) / kVariables;
  state.counters["bare_cpu_us"] = bare_cpu * 1e6 / brackets;
  state.counters["bracket_cpu_us"] = bracket_cpu * 1e6 / brackets;
  state.counters["adds_per_variable_cpu_us"] = (bracket_cpu - bare_cpu) * 1e6 / brackets / kVariables;
}
BENCHMARK(BM_VariableBracket)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(FullMinTime(3.0))
    ->Repetitions(FullCount(5));

}  // namespace
}  // namespace tav::bench
