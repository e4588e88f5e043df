// 64 KiB read and written through the whole stack: a block reader and the block writer on the
// connection "VeskService" of a logged-in device, their actor, the Vesk server with its server
// actor, the RS232 driver and a pseudo-terminal to a drive that answers at once. Beside it, the
// same frames on a bare pseudo-terminal pair: the caller writes each request frame and reads
// its reply frame, which a thread on the other side writes once it has read the request. The
// two alternate, so that both meet the same load of a busy machine.
// Counters per 64 KiB: "bare_ms", "stack_ms", their "ratio", and per record what the program
// adds ("added_us") and that as a share of the line time of a 252-byte record at 38,400 baud,
// 265 bytes of ten bits or 69.0 ms ("added_pct_of_line"). On a loaded machine the waits for a
// processor blur these; "bare_cpu_ms", "stack_cpu_ms" and "added_cpu_us" (per record), the
// processor time of all threads, show the work apart from them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/bare_frame_line.h"
#include "bench/bench_loop.h"
#include "bench/phase_timer.h"
#include "bench/short_form.h"
#include "comm/blocks/block_reader.h"
#include "comm/blocks/block_writer.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/vesk/basic_vesk_service.h"
#include "runtime/message_loop.h"
#include "runtime/tasks/kx_scheduler.h"
#include "script/storage/program_registry.h"
#include "tests/comm/simulated_drive_line.h"
#include "tests/device/vesk/vesk_profile.h"
#include "tests/sim/pseudo_terminal.h"
#include "tests/sim/pty_transport.h"
#include "tests/support/messaging.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav::bench {
namespace {

constexpr uint32_t kBlockSize = 64 * 1024;
constexpr uint32_t kAddress = 0x10000;
constexpr size_t kReadRecord = 252;   // (255 - 2) div 2 × 2
constexpr size_t kWriteRecord = 250;  // (255 - 3 - 1) div 2 × 2
constexpr double kLineTimeUs = 69000;

std::string Address(uint32_t address) {
  return {static_cast<char>(address & 0xFF), static_cast<char>(address >> 8 & 0xFF),
          static_cast<char>(address >> 16 & 0xFF)};
}

// The frames of a block read or write of kBlockSize bytes in records of the size, one address
// unit per data word of two bytes.
std::vector<FramePair> BlockFrames(bool read) {
  std::vector<FramePair> frames;
  const size_t record = read ? kReadRecord : kWriteRecord;
  uint32_t address = kAddress;
  for (size_t done = 0; done < kBlockSize; done += record) {
    const size_t count = std::min<size_t>(record, kBlockSize - done);
    const std::string request = read ? "\x30" + Address(address) + static_cast<char>(count)
                                     : "\x32" + Address(address) + std::string(count, 'w');
    const std::string reply = read ? "\x30" + std::string(1, '\0') + std::string(count, 'r')
                                   : "\x32" + std::string(1, '\0');
    frames.emplace_back(sim::PtyTransport::Frame(request), sim::PtyTransport::Frame(reply));
    address += static_cast<uint32_t>(count / 2);
  }
  return frames;
}

// A device logged in as GUEST through its connection on "COM1" of the real server, whose drive
// answers block reads and writes at once.
class StackLine {
 public:
  StackLine() {
    main_.Scheduler().SetMessageLoop(&loop_);
    sim::DriveLayout layout;
    layout.units_per_word = 1;
    line_.drive.SetLayout(layout);
    line_.drive.SetCommand(0x30, [](const std::string& request) {
      const size_t count = static_cast<uint8_t>(request.back());
      return std::optional<std::string>("\x30" + std::string(1, '\0') + std::string(count, 'r'));
    });
    line_.drive.SetCommand(0x32, [](const std::string&) {
      return std::optional<std::string>("\x32" + std::string(1, '\0'));
    });
    test::AddVeskProfile(settings_, "Drive");
    manager_ = std::make_unique<TDeviceManager>(settings_);
    manager_->RegisterDeviceService("VeskService", ServiceClassOf<TBasicVeskService>());
    device_ = &manager_->CreateDevice("BOX1", "Drive");
    device_->SetDeviceVar("PortName", "COM1");
    device_->SetDeviceVar("UserName", "GUEST");
    device_->CreateServices();
    Run([this](TDevice::TCallback done) { device_->StartupServices(done); });
    connection_ = &dynamic_cast<TBasicVeskService&>(device_->GetService("VeskService"));
    if (!connection_->IsOnline()) throw std::runtime_error("the device did not log in");
  }
  ~StackLine() {
    Run([this](TDevice::TCallback done) { device_->ShutDownServices(done); });
    manager_.reset();
  }

  void Read() {
    bool done = false;
    reader_.OnDone = [&done](TBlockReader&) { done = true; };
    reader_.Put(*connection_, kAddress, kBlockSize);
    reader_.Execute();
    loop_.RunUntil(main_.Scheduler(), [&done] { return done; });
    benchmark::DoNotOptimize(reader_.ReadString(kBlockSize));
  }

  void Write() {
    bool done = false;
    writer_.OnDone = [&done](TBlockWriter&) { done = true; };
    writer_.Put(*connection_, kAddress, true);
    writer_.PutString(data_);
    writer_.Execute();
    loop_.RunUntil(main_.Scheduler(), [&done] { return done; });
  }

  uint8_t ReadResult() const { return reader_.Result(); }
  uint8_t WriteResult() const { return writer_.Result(); }

 private:
  void Run(const std::function<void(TDevice::TCallback)>& operation) {
    bool ended = false;
    operation([&ended](TDevice&) { ended = true; });
    loop_.RunUntil(main_.Scheduler(), [&ended] { return ended; });
  }

  test::MessagingCreated messaging_;
  BenchLoop loop_;
  test::ScopedMainScheduler main_;
  test::SimulatedDriveLine line_;  // the first plain message nodes; the one Vesk client
  TProgramRegistry settings_;
  std::unique_ptr<TDeviceManager> manager_;
  TDevice* device_ = nullptr;
  TBasicVeskService* connection_ = nullptr;
  TBlockReader reader_;
  TBlockWriter writer_;
  const std::string data_ = std::string(kBlockSize, 'w');
};

void Measure(benchmark::State& state, bool read) {
  const std::vector<FramePair> frames = BlockFrames(read);
  BareFrameLine bare(frames);
  StackLine stack;
  PhaseTimer bare_phase, stack_phase;
  for (auto _ : state) {
    bare_phase.Time([&] { bare.Transfer(); });
    stack_phase.Time([&] { read ? stack.Read() : stack.Write(); });
  }
  if ((read ? stack.ReadResult() : stack.WriteResult()) != 0) {
    state.SkipWithError("a record failed");
  }
  const double iterations = static_cast<double>(state.iterations());
  const double records = static_cast<double>(frames.size());
  CountSideBySide(state, "bare", bare_phase, "stack", stack_phase);
  const double added_us =
      (state.counters["stack_ms"].value - state.counters["bare_ms"].value) * 1000 / records;
  state.counters["records"] = records;
  state.counters["added_us"] = added_us;
  state.counters["added_pct_of_line"] = added_us / kLineTimeUs * 100;
  state.counters["added_cpu_us"] =
      (stack_phase.CpuSeconds() - bare_phase.CpuSeconds()) * 1e6 / iterations / records;
}

void BM_Read64KiB(benchmark::State& state) { Measure(state, true); }
void BM_Write64KiB(benchmark::State& state) { Measure(state, false); }
BENCHMARK(BM_Read64KiB)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(FullCount(5));
BENCHMARK(BM_Write64KiB)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(FullCount(5));

}  // namespace
}  // namespace tav::bench
