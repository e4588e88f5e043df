// Round trips of a 10-byte telegram through the Ethernet driver and the drive simulator on a
// loopback address, beside bare round trips of the same datagram to a thread that echoes it on a
// UDP socket of the loopback address. The driver's round trip has one thread change more: the
// listener hands the reply to the delivery task on the driver's scheduler.
// The two alternate in small batches; counters "bare_us", "driver_us" and "ratio" driver / bare,
// and the processor time of all threads per round trip, "bare_cpu_us", "driver_cpu_us" and
// "cpu_ratio".
#include <benchmark/benchmark.h>

#include "bench/round_trip_lines.h"
#include "bench/short_form.h"

namespace tav::bench {
namespace {

void BM_EthRoundTrip(benchmark::State& state) {
  CompareRoundTrips<BareUdpLine, EthDriverLine>(state);
}
BENCHMARK(BM_EthRoundTrip)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(FullCount(5));

}  // namespace
}  // namespace tav::bench
