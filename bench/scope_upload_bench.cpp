// The read-out of a recording of four UINT16 channels of 2048 samples: a setup of the
// oscilloscope service of a logged-in device measures on the drive simulator, whose line is
// paced at 38,400 baud, from the preparation through the writes of the setup, the start and the
// status reads to the buffer addresses, ring start, trigger position, valid count and the block
// reads of the four buffers (16 KiB). Beside it, the same frames on a bare pseudo-terminal pair
// at the same rate: the caller writes each request frame and reads its reply frame. The two
// alternate, so that both meet the same load of a busy machine.
// Counters per measurement: "bare_ms", "stack_ms", their "ratio" (the goal: at most 1.05),
// "frames", and "bare_cpu_ms" and "stack_cpu_ms", the processor time of all threads.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bare_frame_line.h"
#include "bench/bench_loop.h"
#include "bench/phase_timer.h"
#include "bench/short_form.h"
#include "data/parameters/parameter_service.h"
#include "data/units/unit_manager.h"
#include "data/units/unit_service.h"
#include "data/variables/register_variable_classes.h"
#include "data/variables/variable_manager.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/vesk/basic_vesk_service.h"
#include "scope/recording/osci_client.h"
#include "scope/service/osci_service.h"
#include "script/paths/program_path.h"
#include "script/storage/program_registry.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/comm/simulated_drive_line.h"
#include "tests/data/variables/stub_services.h"
#include "tests/device/fake_service.h"
#include "tests/sim/drive_scope.h"
#include "tests/sim/pty_transport.h"
#include "tests/support/build_paths.h"
#include "tests/support/messaging.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav::bench {
namespace {

const int kBaud = FullBaud(38400);
constexpr int32_t kSamples = 2048;
constexpr int32_t kChannels = 4;
// Two status reads of the drive's time each: the first sees the sampling, the second its end.
constexpr uint64_t kIncrementsPerStatusRead = kSamples / 2;

// A drive of the module stand-in, whose module is the oscilloscope tests' tree, the connection,
// a status stand-in, and the unit, parameter, variable and oscilloscope services.
const char kSettings[] = R"(
[D
  /Devices [D /Profiles [D /Scope [D /DeviceType 'Online' /Services [A
    [D /Name 'ModuleService' /Profile 'Services\Modules']
    [D /Name 'VeskService' /Profile 'Services\Vesk']
    [D /Name 'StatusService' /Profile 'Services\Status']
    [D /Name 'UnitService' /Profile 'Services\Units']
    [D /Name 'ParameterService' /Profile 'Services\Parameters']
    [D /Name 'VariableService' /Profile 'Services\Variables']
    [D /Name 'OsciService' /Profile 'Services\Scope']
  ]]]]
  /Services [D
    /Modules [D /Name 'StubModuleService']
    /Vesk [D /Name 'VeskService']
    /Status [D /Name 'FakeService' /Behaviour 'Sync']
    /Units [D /Name 'UnitService']
    /Parameters [D /Name 'ParameterService']
    /Variables [D /Name 'VariableService']
    /Scope [D /Name 'OsciService']
  ]
])";

void SetUpScope(sim::DriveScope& scope) {
  sim::DriveScope::Description description;
  description.max_buf_size = kSamples * kChannels * 2;
  scope.SetDescription(description);
  scope.SetAdvancePerStatusRead(kIncrementsPerStatusRead);
}

// A logged-in device whose setup records the ramp on four channels.
class ScopeStack {
 public:
  ScopeStack() {
    main_.Scheduler().SetMessageLoop(&loop_);
    CreateStorageManager(ProgramPath(std::string(test::kTestDataFolder) + "/program/"));
    units_.LoadFromFile(
        ProgramPath(std::string(test::kShippedFilesFolder) + "/Archives/UnitService.sla/Units.stx"));
    UnitManager = &units_;
    RegisterVariableClasses(variables_);
    VariableManager = &variables_;
    SetUpScope(line_.drive.Scope());
    const TRef<TSLObject> decoded = CurrentStorageManager().StringToObject(kSettings);
    const auto& source = As<TSLDictionary>(decoded.Get());
    for (int32_t i = 0; i < source.GetCount(); ++i) {
      settings_.Root().AddObject(source.NameAt(i), source.GetObjAtIndex(i));
    }
    manager_ = std::make_unique<TDeviceManager>(settings_);
    test::RegisterStubServices(*manager_);
    test::TFakeService::Register(*manager_, log_);
    manager_->RegisterDeviceService("VeskService", ServiceClassOf<TBasicVeskService>());
    manager_->RegisterDeviceService("UnitService", ServiceClassOf<TUnitService>());
    manager_->RegisterDeviceService("ParameterService", ServiceClassOf<TParameterService>());
    manager_->RegisterDeviceService("VariableService", ServiceClassOf<TVariableService>());
    manager_->RegisterDeviceService("OsciService", ServiceClassOf<TOsciService>());
    device_ = &manager_->CreateDevice("BOX1", "Scope");
    device_->SetDeviceVar("PortName", "COM1");
    device_->SetDeviceVar("UserName", "GUEST");
    manager_->Model().Root().AddChild(device_->ModelItem());
    device_->CreateServices();
    dynamic_cast<test::TStubModuleService&>(device_->GetService("ModuleService"))
        .Modules.push_back(TRef<TSLDictionary>(&As<TSLDictionary>(
            CurrentStorageManager()
                .GetObjectForReading(ProgramPath(std::string(test::kTestDataFolder) +
                                                 "/program/Firmware/scope/Scope_T1_V1.IN2"))
                ->GetData())));
    device_->GetService("ParameterService").SetServiceStatus(ssStarted);  // as its start sequence
    bool started = false;
    device_->StartupServices([&started](TDevice&) { started = true; });
    loop_.RunUntil(main_.Scheduler(), [&started] { return started; });
    auto& scope = dynamic_cast<TOsciService&>(device_->GetService("OsciService"));
    if (scope.GetServiceStatus() != ssStarted) throw std::runtime_error("no oscilloscope");
    client_ = &scope.CreateClient("Bench", nullptr, false);
    TGeneralSettings& settings = *client_->Settings;
    settings.NrOfSamples = kSamples;
    settings.RecTime = (kSamples - 1) * scope.GetIncrTime();
    settings.TrigCond = tcNone;
    for (int32_t c = 0; c < kChannels; ++c) {
      TChannelSettings& channel = settings.GetChannel(c);
      channel.ChannelOn = true;
      channel.DirName = "9000";
      channel.VarName = "9001";  // the ramp
      channel.Bind(*scope.Variables());
    }
    client_->OnState = [this](TOsciClient&, int32_t code) { code_ = code; };
    line_.line.SetLineSpeed(kBaud);
  }
  ~ScopeStack() {
    client_->OnState = nullptr;
    manager_.reset();
    VariableManager = nullptr;
    UnitManager = nullptr;
    delete StorageManager;
    StorageManager = nullptr;
  }

  // One measurement with its read-out; the requests it sent.
  std::vector<std::string> Measure() {
    const size_t before = line_.drive.Requests().size();
    code_ = -1;
    client_->Start();
    loop_.RunUntil(main_.Scheduler(), [this] { return code_ != -1 && code_ != oscStarted; });
    if (code_ != oscDataReady) throw std::runtime_error("the measurement read no data");
    const std::vector<std::string> requests = line_.drive.Requests();
    return {requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end()};
  }

 private:
  test::MessagingCreated messaging_;
  BenchLoop loop_;
  test::ScopedMainScheduler main_;
  test::SimulatedDriveLine line_;  // the first plain message nodes; the one Vesk client
  TUnitManager units_;
  TVariableManager variables_;
  TProgramRegistry settings_;
  std::vector<std::string> log_;
  std::unique_ptr<TDeviceManager> manager_;
  TDevice* device_ = nullptr;
  TOsciClient* client_ = nullptr;
  int32_t code_ = -1;
};

// The frames of the requests with the replies of a drive in the same state.
std::vector<FramePair> FramesOf(const std::vector<std::string>& requests) {
  sim::DriveModel drive;
  SetUpScope(drive.Scope());
  std::vector<FramePair> frames;
  for (const std::string& request : requests) {
    frames.emplace_back(sim::PtyTransport::Frame(request),
                        sim::PtyTransport::Frame(drive.Answer(request).at(0).telegram));
  }
  return frames;
}

void BM_ScopeReadOut(benchmark::State& state) {
  ScopeStack stack;
  const std::vector<FramePair> frames = FramesOf(stack.Measure());
  BareFrameLine bare(frames, kBaud);
  PhaseTimer bare_phase, stack_phase;
  for (auto _ : state) {
    bare_phase.Time([&] { bare.Transfer(); });
    stack_phase.Time([&] {
      if (stack.Measure().size() != frames.size())
        state.SkipWithError("another exchange of frames");
    });
  }
  CountSideBySide(state, "bare", bare_phase, "stack", stack_phase);
  state.counters["frames"] = static_cast<double>(frames.size());
}
BENCHMARK(BM_ScopeReadOut)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FullCount(2))
    ->Repetitions(FullCount(3));

}  // namespace
}  // namespace tav::bench
