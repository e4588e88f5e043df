// Round trips of a 10-byte telegram through the RS232 driver and the drive simulator on a
// pseudo-terminal, beside bare round trips of the same frames on a pseudo-terminal pair (a
// thread that echoes on the master side, the caller writing and reading the slave side).
// The two alternate in small batches, so that both meet the same load of a busy machine.
// Counters: "bare_us" and "driver_us" are the times of one round trip, "ratio" driver / bare.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/round_trip_lines.h"

namespace tav::bench {
namespace {

constexpr int kBatch = 100;

void BM_RoundTrip(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  BareLine bare;
  DriverLine driven;
  Clock::duration bare_time{}, driver_time{};
  for (auto _ : state) {
    const auto start = Clock::now();
    bare.RoundTrips(kBatch);
    const auto middle = Clock::now();
    driven.RoundTrips(kBatch);
    bare_time += middle - start;
    driver_time += Clock::now() - middle;
  }
  const double round_trips = static_cast<double>(state.iterations() * kBatch);
  const auto micros = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / round_trips;
  };
  state.counters["bare_us"] = micros(bare_time);
  state.counters["driver_us"] = micros(driver_time);
  state.counters["ratio"] = micros(driver_time) / micros(bare_time);
}
BENCHMARK(BM_RoundTrip)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
}  // namespace tav::bench
