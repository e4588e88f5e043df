// A full ring of 1,024 entries of 16 bytes read at 38,400 baud: the reader script
// "MsgReader.sct" that the program ships, as the errors and messages services run it, on a
// logged-in device whose drive simulator is paced; the ring wraps, so the script reads two
// blocks. Beside it, the same two block reads by TBlockReader on the device's connection; the
// two alternate, so that both meet the same load. Counters per read: "blocks_ms", "script_ms"
// and their "ratio"; "blocks_cpu_ms" and "script_cpu_ms" the processor time of all threads.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/file_text.h"
#include "bench/phase_timer.h"
#include "bench/script_device_line.h"
#include "bench/short_form.h"
#include "comm/blocks/block_reader.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "tests/sim/drive_rings.h"
#include "tests/support/build_paths.h"

namespace tav::bench {
namespace {

using Rings = sim::DriveRings;

const int kBaud = FullBaud(38400);
constexpr int kEntries = 1024;
constexpr int kEntrySize = 16;
constexpr int kRingSize = kEntries * kEntrySize;
constexpr uint16_t kPointer = 250 * kEntrySize;  // where the drive writes next

std::string ReaderScript() {
  return FileText(std::string(test::kShippedFilesFolder) + "/Archives/Messages.sla/MsgReader.sct");
}

// The error ring full of entries, its oldest at the pointer.
void FillRing(sim::DriveModel& drive) {
  drive.Rings().SetBufferSize(Rings::kErrors, kRingSize);
  drive.Rings().SetPointer(Rings::kErrors, kPointer);
  for (int i = 0; i < kEntries; ++i) {
    drive.Rings().AddEntry(Rings::kErrors, {4096, static_cast<uint16_t>(i), i * 1000LL, {1, 2}});
  }
}

// What the services hand the reader script.
TRef<TSLDictionary> RingParameters() {
  const TRef<TSLDictionary> ring = MakeRef<TSLDictionary>();
  ring->SetString("DeviceName", "BOX1");
  ring->SetInteger("BufferStartAddr", Rings::kErrorRingAddress);
  ring->SetInteger("BufferSize", kRingSize);
  ring->SetInteger("NumberOfMsg", kEntries);
  ring->SetInteger("MsgSize", kEntrySize);
  ring->SetInteger("PtrToNextMsg", kPointer);
  return ring;
}

// The entries the script read; 0 when it failed or left no "MsgArray".
int ScriptRead(ScriptDeviceLine& stack, const std::string& script,
               const TRef<TSLDictionary>& ring) {
  TRef<TSLObject> result;
  if (!stack.RunScript(script, {ring}, &result)) return 0;
  const auto* entries = dynamic_cast<const TSLDictionary*>(result.Get());
  if (entries == nullptr || !entries->Exists("MsgArray")) return 0;
  return As<TSLArray>(entries->GetObjWithName("MsgArray")).GetCount();
}

// The ring's bytes from the oldest entry to its end, then those from its start; false when a
// read failed.
bool BlockRead(ScriptDeviceLine& stack, TBlockReader& reader) {
  bool ok = true;
  for (const auto& [offset, bytes] : {std::pair<uint32_t, uint32_t>{kPointer, kRingSize - kPointer},
                                     {0, kPointer}}) {
    bool done = false;
    reader.OnDone = [&done](TBlockReader&) { done = true; };
    reader.Put(stack.Connection(), Rings::kErrorRingAddress + offset, bytes);
    reader.Execute();
    stack.Loop().RunUntil(stack.Scheduler(), [&done] { return done; });
    benchmark::DoNotOptimize(reader.ReadString(static_cast<int32_t>(bytes)));
    ok &= reader.Result() == 0;
  }
  return ok;
}

void BM_FullRingPaced(benchmark::State& state) {
  ScriptDeviceLine stack(kBaud);
  FillRing(stack.Drive());
  const std::string script = ReaderScript();
  const TRef<TSLDictionary> ring = RingParameters();
  TBlockReader reader;
  PhaseTimer blocks_phase, script_phase;
  bool failed = false;
  for (auto _ : state) {
    blocks_phase.Time([&] { failed |= !BlockRead(stack, reader); });
    script_phase.Time([&] { failed |= ScriptRead(stack, script, ring) != kEntries; });
  }
  if (failed) state.SkipWithError("a read failed");
  CountSideBySide(state, "blocks", blocks_phase, "script", script_phase);
}

BENCHMARK(BM_FullRingPaced)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(FullCount(1))
    ->Repetitions(FullCount(3));

}  // namespace
}  // namespace tav::bench
