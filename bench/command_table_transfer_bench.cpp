// A command table of 255 defined entries, 16,320 bytes, uploaded by CommandTableReader.sct and
// downloaded by CommandTableWriter.sct that the program ships, on a logged-in device whose
// drive simulator is paced at 38,400 baud. Beside them, on the same device and line, the same
// block read and block write by a TBlockReader and a TBlockWriter; the two alternate, so that
// both meet the same load. Counters per transfer: "block_ms", "script_ms" and their "ratio";
// "block_cpu_ms" and "script_cpu_ms" the processor time of all threads.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/file_text.h"
#include "bench/phase_timer.h"
#include "bench/script_device_line.h"
#include "bench/short_form.h"
#include "comm/blocks/block_reader.h"
#include "comm/blocks/block_writer.h"
#include "script/paths/program_path.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"
#include "tests/sim/drive_command_table.h"
#include "tests/support/build_paths.h"

namespace tav::bench {
namespace {

using sim::DriveCommandTable;

const int kBaud = FullBaud(38400);
constexpr int kEntries = 255;
constexpr uint32_t kTableSize = kEntries * DriveCommandTable::kEntrySize;

// The program folder the build lays out, where the writer finds the script that makes the table's
// image.
std::string ShippedProgramFolder() {
  return ProgramPath(std::string(test::kShippedProgramFolder) + "/");
}

std::string TransferScript(const std::string& name) {
  return FileText(std::string(test::kShippedFilesFolder) + "/Archives/CommandTable.sla/" + name);
}

// Every entry defined, each with its own command, parameters and a name of 16 characters, so
// that the scripts decode and encode all of them.
void FillTable(sim::DriveModel& drive) {
  DriveCommandTable table(drive.Memory());
  for (int number = 1; number <= kEntries; ++number) {
    std::string parameters;
    for (int byte = 0; byte < 32; ++byte) parameters += static_cast<char>(number + byte);
    table.SetEntry(number, DriveCommandTable::EntryImage(
                               DriveCommandTable::kEntryVersion, static_cast<int16_t>(number % 255),
                               static_cast<uint8_t>(number % 16), static_cast<uint8_t>(number % 4),
                               parameters, "Entry " + std::to_string(1000000000 + number)));
  }
}

class TransferStand {
 public:
  TransferStand() : line_(kBaud, ShippedProgramFolder()) {
    FillTable(line_.Drive());
    line_.TakeFrames();
  }

  ScriptDeviceLine& Line() { return line_; }

  bool Upload() {
    return line_.RunScript(reader_, {Integer(kEntries), Integer(DriveCommandTable::kAddress),
                                     device_, MakeRef<TSLString>("Command Table"), Integer(1)},
                           &table_);
  }
  bool Download() {
    return line_.RunScript(writer_, {Integer(0), Integer(kEntries),
                                     Integer(DriveCommandTable::kAddress), device_, table_});
  }

  bool BlockRead() {
    bool done = false;
    block_reader_.OnDone = [&done](TBlockReader&) { done = true; };
    block_reader_.Put(line_.Connection(), DriveCommandTable::kAddress, kTableSize);
    block_reader_.Execute();
    line_.Loop().RunUntil(line_.Scheduler(), [&done] { return done; });
    block_data_ = block_reader_.ReadString(kTableSize);
    return block_reader_.Result() == 0;
  }
  bool BlockWrite() {
    bool done = false;
    block_writer_.OnDone = [&done](TBlockWriter&) { done = true; };
    block_writer_.Put(line_.Connection(), DriveCommandTable::kAddress, false);
    block_writer_.PutString(block_data_);
    block_writer_.Execute();
    line_.Loop().RunUntil(line_.Scheduler(), [&done] { return done; });
    return block_writer_.Result() == 0;
  }

 private:
  static TRef<TSLObject> Integer(int64_t value) { return MakeRef<TSLLongint>(value); }

  ScriptDeviceLine line_;
  const TRef<TSLObject> device_ = MakeRef<TSLString>("BOX1");
  const std::string reader_ = TransferScript("CommandTableReader.sct");
  const std::string writer_ = TransferScript("CommandTableWriter.sct");
  TRef<TSLObject> table_;
  TBlockReader block_reader_;
  TBlockWriter block_writer_;
  std::string block_data_;
};

void Measure(benchmark::State& state, bool upload) {
  TransferStand stand;
  if (!stand.Upload() || !stand.BlockRead()) return state.SkipWithError("the first read failed");
  PhaseTimer block_phase, script_phase;
  bool failed = false;
  for (auto _ : state) {
    failed |= !block_phase.Time([&] { return upload ? stand.BlockRead() : stand.BlockWrite(); });
    failed |= !script_phase.Time([&] { return upload ? stand.Upload() : stand.Download(); });
  }
  if (failed) state.SkipWithError("a transfer failed");
  CountSideBySide(state, "block", block_phase, "script", script_phase);
}

void BM_UploadPaced(benchmark::State& state) { Measure(state, true); }
void BM_DownloadPaced(benchmark::State& state) { Measure(state, false); }
BENCHMARK(BM_UploadPaced)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(FullCount(1))
    ->Repetitions(FullCount(3));
BENCHMARK(BM_DownloadPaced)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(FullCount(1))
    ->Repetitions(FullCount(3));

}  // namespace
}  // namespace tav::bench
