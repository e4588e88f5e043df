// The drive-image scripts of the tests' data on 64 KiB of RAM and 64 KiB of flash: save_image.sct
// reads both areas through the script classes "BlockReader" and "FlashBlockReader" into an
// archive, restore_image.sct writes them back through "BlockWriter", on a logged-in device
// whose drive simulator is paced at 38,400 baud. Beside them, the same request frames and their
// replies on a bare pseudo-terminal pair paced alike; the two alternate, so that both meet the
// same load. Counters per save and restore: "bare_ms", "script_ms" and their "ratio";
// "bare_cpu_ms" and "script_cpu_ms" the processor time of all threads.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bare_frame_line.h"
#include "bench/file_text.h"
#include "bench/phase_timer.h"
#include "bench/script_device_line.h"
#include "bench/short_form.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_folder.h"

namespace tav::bench {
namespace {

const int kBaud = FullBaud(38400);
constexpr int64_t kSize = 64 * 1024;
constexpr int64_t kRam = 0x10000;
constexpr int64_t kFlash = 0x080000;

std::string ScriptText(const std::string& name) {
  return FileText(std::string(test::kTestDataFolder) + "/scripting/" + name);
}

void BM_ImageScriptsPaced(benchmark::State& state) {
  ScriptDeviceLine stack(kBaud);
  test::TTempFolder folder;
  const auto device = MakeRef<TSLString>("BOX1");
  const auto archive = MakeRef<TSLString>(folder.Path("drive.cln"));
  const std::vector<TRef<TSLObject>> save = {device, archive, MakeRef<TSLLongint>(kRam),
                                             MakeRef<TSLLongint>(kFlash),
                                             MakeRef<TSLLongint>(kSize)};
  const std::vector<TRef<TSLObject>> restore = {device, archive};
  stack.TakeFrames();
  const std::string save_script = ScriptText("save_image.sct");
  const std::string restore_script = ScriptText("restore_image.sct");
  if (!stack.RunScript(save_script, save) || !stack.RunScript(restore_script, restore))
    return state.SkipWithError("a script failed");
  BareFrameLine bare(stack.TakeFrames(), kBaud);
  PhaseTimer bare_phase, script_phase;
  bool failed = false;
  for (auto _ : state) {
    bare_phase.Time([&] { bare.Transfer(); });
    script_phase.Time([&] {
      failed |= !stack.RunScript(save_script, save);
      failed |= !stack.RunScript(restore_script, restore);
    });
    stack.TakeFrames();
  }
  if (failed) state.SkipWithError("a script failed");
  CountSideBySide(state, "bare", bare_phase, "script", script_phase);
}

BENCHMARK(BM_ImageScriptsPaced)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FullCount(1))
    ->Repetitions(FullCount(3));

}  // namespace
}  // namespace tav::bench
