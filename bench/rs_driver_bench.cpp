// Round trips of a 10-byte telegram through the RS232 driver and the drive simulator on a
// pseudo-terminal, beside bare round trips of the same frames on a pseudo-terminal pair (a
// thread that echoes on the master side, the caller writing and reading the slave side).
// The two alternate in small batches; counters "bare_us", "driver_us" and "ratio" driver / bare,
// and the processor time of all threads per round trip, "bare_cpu_us", "driver_cpu_us" and
// "cpu_ratio".
#include <benchmark/benchmark.h>

#include "bench/round_trip_lines.h"
#include "bench/short_form.h"

namespace tav::bench {
namespace {

void BM_RoundTrip(benchmark::State& state) { CompareRoundTrips<BareLine, DriverLine>(state); }
BENCHMARK(BM_RoundTrip)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(FullCount(5));

}  // namespace
}  // namespace tav::bench
