// The drive-image scripts of the tests' data on 64 KiB of RAM and 64 KiB of flash: save_image.sct
// reads both areas through the script classes "BlockReader" and "FlashBlockReader" into an
// archive, restore_image.sct writes them back through "BlockWriter", on a logged-in device
// whose drive simulator is paced at 38,400 baud. Beside them, the same request frames and their
// replies on a bare pseudo-terminal pair paced alike; the two alternate, so that both meet the
// same load. Counters per save and restore: "bare_ms", "script_ms" and their "ratio";
// "bare_cpu_ms" and "script_cpu_ms" the processor time of all threads.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bare_frame_line.h"
#include "bench/script_device_line.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"
#include "tests/support/build_paths.h"
#include "tests/support/cpu_time.h"
#include "tests/support/temp_folder.h"

namespace tav::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBaud = 38400;
constexpr int64_t kSize = 64 * 1024;
constexpr int64_t kRam = 0x10000;
constexpr int64_t kFlash = 0x080000;

std::string ScriptText(const std::string& name) {
  std::ifstream file(std::string(test::kTestDataFolder) + "/scripting/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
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
  Clock::duration bare_time{}, script_time{};
  double bare_cpu = 0, script_cpu = 0;  // seconds
  bool failed = false;
  for (auto _ : state) {
    const double cpu_start = test::ProcessCpuSeconds();
    const auto start = Clock::now();
    bare.Transfer();
    const auto middle = Clock::now();
    const double cpu_middle = test::ProcessCpuSeconds();
    failed |= !stack.RunScript(save_script, save);
    failed |= !stack.RunScript(restore_script, restore);
    bare_time += middle - start;
    script_time += Clock::now() - middle;
    bare_cpu += cpu_middle - cpu_start;
    script_cpu += test::ProcessCpuSeconds() - cpu_middle;
    stack.TakeFrames();
  }
  if (failed) state.SkipWithError("a script failed");
  const double iterations = static_cast<double>(state.iterations());
  const auto milliseconds = [&](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() / iterations;
  };
  state.counters["bare_ms"] = milliseconds(bare_time);
  state.counters["script_ms"] = milliseconds(script_time);
  state.counters["ratio"] = milliseconds(script_time) / milliseconds(bare_time);
  state.counters["bare_cpu_ms"] = bare_cpu * 1e3 / iterations;
  state.counters["script_cpu_ms"] = script_cpu * 1e3 / iterations;
}

BENCHMARK(BM_ImageScriptsPaced)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(3);

}  // namespace
}  // namespace tav::bench
