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

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bare_frame_line.h"
#include "bench/bench_loop.h"
#include "comm/patterns/parameter_service_collection.h"
#include "comm/server/protocol_values.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_manager.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/register_parameter_classes.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/vesk/basic_vesk_service.h"
#include "runtime/tasks/kx_task.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/comm/simulated_drive_line.h"
#include "tests/sim/pty_transport.h"
#include "tests/support/cpu_time.h"
#include "tests/support/messaging.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kParameters = 1000;
constexpr int kBaud = 38400;
constexpr int32_t kFirstUPID = 10001;
const std::string kValue("\x05\x00", 2);

std::string Read(int device_upid) {
  return std::string("\x88\x00", 2) + Int64ToBytesLE(2, device_upid);
}

std::vector<FramePair> ReadFrames() {
  std::vector<FramePair> frames;
  for (int i = 1; i <= kParameters; ++i) {
    frames.emplace_back(sim::PtyTransport::Frame(Read(i)),
                        sim::PtyTransport::Frame(std::string("\x88\x00", 2) + kValue));
  }
  return frames;
}

// A module of one directory and kParameters UInt16 parameters, DEVICE_UPIDs 1 to kParameters.
std::string ModuleText() {
  std::string text =
      "[D /ParameterArray [A [R [D:Directory /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' "
      "/Permission 0 /AddrUsage 0 /UseVFlag ''] [A 10000 70000 1 'Bench' 15 0 '']] "
      "[R [D:UInt16 /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0 "
      "/UseVFlag '' /UUID 0 /DefValue 0 /MinValue 0 /MaxValue 0] [A 10001 1 2 'P1' 15 15 '' 0 0 0 "
      "65535]]";
  for (int i = 2; i <= kParameters; ++i) {
    text += " [R @UInt16 [A " + std::to_string(kFirstUPID + i - 1) + " " + std::to_string(i) +
            " 2 'P" + std::to_string(i) + "' 15 15 '' 0 0 0 65535]]";
  }
  return text + "]]";
}

// An online device logged in as GUEST on "COM1" of the real server, with a parameter service of
// kParameters nodes whose drive holds every one.
class StackLine {
 public:
  explicit StackLine(int baud) {
    main_.Scheduler().SetMessageLoop(&loop_);
    CreateStorageManager();
    line_.line.SetLineSpeed(baud);
    for (int i = 1; i <= kParameters; ++i) line_.drive.Memory().SetParameter(i, kValue);
    RegisterParameterClasses(parameters_);
    ParameterManager = &parameters_;
    settings_.Root().AddObject(
        "Devices",
        StorageManager
            ->StringToObject("[D /Profiles [D /Drive [D /DeviceType 'Online' /Services [A "
                             "[D /Name 'VeskService' /Profile 'Services\\Vesk'] "
                             "[D /Name 'ParameterService' /Profile 'Services\\Parameters']]]]]")
            .Get());
    settings_.Root().AddObject(
        "Services", StorageManager
                        ->StringToObject("[D /Vesk [D /Name 'VeskService'] "
                                         "/Parameters [D /Name 'ParameterService']]")
                        .Get());
    manager_ = std::make_unique<TDeviceManager>(settings_);
    manager_->RegisterDeviceService("VeskService", ServiceClassOf<TBasicVeskService>());
    manager_->RegisterDeviceService("ParameterService", ServiceClassOf<TParameterService>());
    device_ = &manager_->CreateDevice("BOX1", "Drive");
    device_->SetDeviceVar("PortName", "COM1");
    device_->SetDeviceVar("UserName", "GUEST");
    device_->CreateServices();
    service_ = &dynamic_cast<TParameterService&>(device_->GetService("ParameterService"));
    service_->SetServiceStatus(ssStarted);  // its batches need no start sequence
    Run([this](TDevice::TCallback done) { device_->StartupServices(done); });
    auto& connection = dynamic_cast<TBasicVeskService&>(device_->GetService("VeskService"));
    if (!connection.IsOnline()) throw std::runtime_error("the device did not log in");
    service_->SetCommandSet(std::make_unique<TParameterServiceCollection>(connection, 0x20));
    const TRef<TSLObject> module = StorageManager->StringToObject(ModuleText());
    service_->LoadModule("Bench", As<TSLDictionary>(module.Get()));
    client_.Connect(service_->Provider());
  }
  ~StackLine() {
    client_.Disconnect();
    Run([this](TDevice::TCallback done) { device_->ShutDownServices(done); });
    manager_.reset();
    ParameterManager = nullptr;
    delete StorageManager;
    StorageManager = nullptr;
  }

  // Reads every parameter in one batch; the number of valid UInt16 nodes after it.
  int ReadAll() {
    bool opened = false;
    bool ended = false;
    client_.OnNotify = [](TDeviceService*, TServiceClient& client) { client.Continue(); };
    client_.OnRequest = [&](TServiceClient& client) {
      if (opened) {
        ended = true;
        client.Release();
        return;
      }
      opened = true;
      service_->PrepareUpdate(client);
      service_->IterateAll([&client](TParameter& node, bool&) {
        node.Invalidate(client);
        node.Update(client);
      });
      client.Wait(KxInfinite);
      service_->ExecuteUpdate(client);
    };
    client_.Request();
    loop_.RunUntil(main_.Scheduler(), [&ended] { return ended; });
    int valid = 0;
    service_->IterateAll([&valid](TParameter& node, bool&) {
      valid += node.IsIntType() && node.IsValid() ? 1 : 0;
    });
    return valid;
  }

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
  TParameterManager parameters_;
  TProgramRegistry settings_;
  std::unique_ptr<TDeviceManager> manager_;
  TDevice* device_ = nullptr;
  TParameterService* service_ = nullptr;
  TServiceClient client_;
};

void Measure(benchmark::State& state, int baud) {
  BareFrameLine bare(ReadFrames(), baud);
  StackLine stack(baud);
  Clock::duration bare_time{}, stack_time{};
  double bare_cpu = 0, stack_cpu = 0;  // seconds
  int valid = 0;
  for (auto _ : state) {
    const double cpu_start = test::ProcessCpuSeconds();
    const auto start = Clock::now();
    bare.Transfer();
    const auto middle = Clock::now();
    const double cpu_middle = test::ProcessCpuSeconds();
    valid = stack.ReadAll();
    bare_time += middle - start;
    stack_time += Clock::now() - middle;
    bare_cpu += cpu_middle - cpu_start;
    stack_cpu += test::ProcessCpuSeconds() - cpu_middle;
  }
  if (valid != kParameters) state.SkipWithError("a parameter was not read");
  const double iterations = static_cast<double>(state.iterations());
  const auto milliseconds = [&](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() / iterations;
  };
  state.counters["bare_ms"] = milliseconds(bare_time);
  state.counters["stack_ms"] = milliseconds(stack_time);
  state.counters["ratio"] = milliseconds(stack_time) / milliseconds(bare_time);
  state.counters["added_us"] =
      (milliseconds(stack_time) - milliseconds(bare_time)) * 1000 / kParameters;
  state.counters["bare_cpu_ms"] = bare_cpu * 1e3 / iterations;
  state.counters["stack_cpu_ms"] = stack_cpu * 1e3 / iterations;
  state.counters["added_cpu_us"] = (stack_cpu - bare_cpu) * 1e6 / iterations / kParameters;
}

void BM_ReadBatchPaced(benchmark::State& state) { Measure(state, kBaud); }
void BM_ReadBatchUnpaced(benchmark::State& state) { Measure(state, 0); }
BENCHMARK(BM_ReadBatchPaced)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2)
    ->Repetitions(3);
BENCHMARK(BM_ReadBatchUnpaced)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
}  // namespace tav::bench
