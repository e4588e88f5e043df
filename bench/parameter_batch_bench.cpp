// 1,000 UInt16 parameters read in one batch of the parameter service of a logged-in device: its
// one actor, the Vesk server with its server actor, the RS232 driver and a pseudo-terminal to
// the drive simulator. Beside it, the same 1,000 request and reply frames on a bare
// pseudo-terminal pair; the two alternate, so that both meet the same load. A read is 14 bytes
// on the line (7 of the request frame, 7 of the reply's), 3.65 ms at 38,400 baud: "Paced" lets
// both drives release each reply when request and reply would have crossed such a line,
// "Unpaced" answers at once.
// Counters per batch: "bare_ms", "stack_ms", their "ratio", and per parameter what the program
// adds ("added_us"); "bare_cpu_ms", "stack_cpu_ms" and "added_cpu_us" the processor time of all
// threads, which a loaded machine's waits do not blur.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bare_frame_line.h"
#include "bench/parameter_stack_line.h"
#include "bench/phase_timer.h"
#include "bench/short_form.h"
#include "comm/server/protocol_values.h"
#include "tests/sim/pty_transport.h"

namespace tav::bench {
namespace {

const int kBaud = FullBaud(38400);

std::string Read(int device_upid) {
  return std::string("\x88\x00", 2) + Int64ToBytesLE(2, device_upid);
}

std::vector<FramePair> ReadFrames() {
  std::vector<FramePair> frames;
  for (int i = 1; i <= kParameters; ++i) {
    frames.emplace_back(sim::PtyTransport::Frame(Read(i)),
                        sim::PtyTransport::Frame(std::string("\x88\x00", 2) + kParameterValue));
  }
  return frames;
}

void Measure(benchmark::State& state, int baud) {
  BareFrameLine bare(ReadFrames(), baud);
  StackLine stack(baud);
  PhaseTimer bare_phase, stack_phase;
  int valid = 0;
  for (auto _ : state) {
    bare_phase.Time([&] { bare.Transfer(); });
    stack_phase.Time([&] { valid = stack.ReadAll(); });
  }
  if (valid != kParameters) state.SkipWithError("a parameter was not read");
  const double iterations = static_cast<double>(state.iterations());
  CountSideBySide(state, "bare", bare_phase, "stack", stack_phase);
  state.counters["added_us"] =
      (state.counters["stack_ms"].value - state.counters["bare_ms"].value) * 1000 / kParameters;
  state.counters["added_cpu_us"] =
      (stack_phase.CpuSeconds() - bare_phase.CpuSeconds()) * 1e6 / iterations / kParameters;
}

void BM_ReadBatchPaced(benchmark::State& state) { Measure(state, kBaud); }
void BM_ReadBatchUnpaced(benchmark::State& state) { Measure(state, 0); }
BENCHMARK(BM_ReadBatchPaced)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(FullCount(2))
    ->Repetitions(FullCount(3));
BENCHMARK(BM_ReadBatchUnpaced)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(FullCount(5));

}  // namespace
}  // namespace tav::bench
