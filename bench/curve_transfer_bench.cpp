// The curve scripts of the program folder on the curve block of the motion drive: CurveWriter.sct
// downloads four curves of 1001 four-byte setpoints, CurveReader.sct uploads them again, on a
// logged-in device whose drive simulator is paced at 38,400 baud; each direction is measured on
// its own. Beside a script, the same request frames and their replies on a bare pseudo-terminal
// pair paced alike; the two alternate, so that both meet the same load. Counters per transfer:
// "bare_ms", "script_ms" and their "ratio"; "bare_cpu_ms" and "script_cpu_ms" the processor time
// of all threads.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/bare_frame_line.h"
#include "bench/file_text.h"
#include "bench/phase_timer.h"
#include "bench/script_device_line.h"
#include "bench/short_form.h"
#include "script/composites/sl_array.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/values/sl_string.h"
#include "tests/support/build_paths.h"

namespace tav::bench {
namespace {

const int kBaud = FullBaud(38400);
constexpr int kCurves = 4;
constexpr int kSetpoints = 1001;

std::string ScriptText(const std::string& name) {
  return FileText(std::string(test::kShippedFilesFolder) + "/Archives/CurveCreator.sla/" + name);
}

// The transferred curves, IDs 1 to 4, each a ramp of four-byte setpoints over 1 s.
std::string CurvesText() {
  std::string text = "[A ";
  for (int id = 1; id <= kCurves; ++id) {
    const std::string name = "'Ramp " + std::to_string(id) + "'";
    text += "[D /Info [D /Type 0 /Version 3 /Name " + name + "] /Data [D /Info [D /DataOffset 70 "
            "/ObjType 2819 /NoOfSetPoints " + std::to_string(kSetpoints) +
            " /DataTypeSize 4 /CurveName " + name + " /ID " + std::to_string(id) +
            " /XLength 1000000 /XDimUUID 4 /YDimUUID 5 /WizardType 257 /WizardPar1 1000000 "
            "/WizardPar2 0 /WizardPar3 0 /WizardPar4 0 /WizardPar5 0 /WizardPar6 0 "
            "/WizardPar7 0] /Data [A ";
    for (int point = 0; point < kSetpoints; ++point) text += std::to_string(point * 97 - 40000) + " ";
    text += "]]] ";
  }
  return text + "]";
}

enum TDirection { kDownload, kUpload };

void BM_CurveTransferPaced(benchmark::State& state, TDirection direction) {
  // The writer finds the script that lays out the curve block in the program folder the build
  // lays out.
  ScriptDeviceLine stack(kBaud, ProgramPath(std::string(test::kShippedProgramFolder) + "/"));
  const auto device = MakeRef<TSLString>("BOX1");
  const TRef<TSLObject> curves = StorageManager->StringToObject(CurvesText());
  const TRef<TSLObject> memory = StorageManager->StringToObject(
      "[D /MaxNumberOfCurves 100 /CurveBlockStartAddr 32768 /CurvesBlockSize 65280 "
      "/CurveHeaderSize 70 /CurveOffsetPtrSize 2]");
  const std::vector<TRef<TSLObject>> download = {device, curves, memory};
  const std::vector<TRef<TSLObject>> upload = {device, memory};
  const std::string writer = ScriptText("CurveWriter.sct");
  const std::string reader = ScriptText("CurveReader.sct");
  // The drive holds the curves before either direction is measured.
  stack.TakeFrames();
  if (!stack.RunScript(writer, download)) return state.SkipWithError("the writer failed");
  std::vector<FramePair> download_frames = stack.TakeFrames();
  TRef<TSLObject> read;
  if (!stack.RunScript(reader, upload, &read) || As<TSLArray>(read.Get()).GetCount() != kCurves) {
    return state.SkipWithError("the reader failed");
  }
  std::vector<FramePair> upload_frames = stack.TakeFrames();
  const bool down = direction == kDownload;
  BareFrameLine bare(std::move(down ? download_frames : upload_frames), kBaud);
  const std::string& script = down ? writer : reader;
  const std::vector<TRef<TSLObject>>& arguments = down ? download : upload;
  PhaseTimer bare_phase, script_phase;
  bool failed = false;
  for (auto _ : state) {
    bare_phase.Time([&] { bare.Transfer(); });
    script_phase.Time([&] { failed |= !stack.RunScript(script, arguments); });
    stack.TakeFrames();
  }
  if (failed) state.SkipWithError("a script failed");
  CountSideBySide(state, "bare", bare_phase, "script", script_phase);
}

BENCHMARK_CAPTURE(BM_CurveTransferPaced, Download, kDownload)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FullCount(1))
    ->Repetitions(FullCount(3));
BENCHMARK_CAPTURE(BM_CurveTransferPaced, Upload, kUpload)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FullCount(1))
    ->Repetitions(FullCount(3));

}  // namespace
}  // namespace tav::bench
