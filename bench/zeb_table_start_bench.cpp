// The start read of the edition's position table: a device on the drive simulator, whose line is
// paced at 38,400 baud and whose table holds 256 commands, starts its services; the table
// service reads the header, the 256 entries, the motor data and the control word, beside the
// status service's polls. Each measurement is a new device, from the start of its services to
// the table service's Started. Beside it, the same frames on a bare pseudo-terminal pair at the
// same rate: the caller writes each request frame and reads its reply frame. The two alternate,
// so that both meet the same load of a busy machine.
// Counters per measurement: "bare_ms", "stack_ms", their "ratio" (the goal: at most 1.05),
// "frames", "stack_frames" (the status polls among them may differ by one), "entries", and "bare_cpu_ms" and "stack_cpu_ms", the
// processor time of all threads.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bare_frame_line.h"
#include "bench/bench_loop.h"
#include "bench/phase_timer.h"
#include "bench/short_form.h"
#include "data/parameters/parameter_service.h"
#include "data/units/unit_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/status/status_service.h"
#include "device/vesk/basic_vesk_service.h"
#include "edition/manager/zeb_manager.h"
#include "edition/service/zeb_service.h"
#include "edition/table/zeb_table.h"
#include "script/paths/program_path.h"
#include "script/storage/program_registry.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/comm/simulated_drive_line.h"
#include "tests/data/variables/stub_services.h"
#include "tests/sim/drive_zeb_table.h"
#include "tests/sim/pty_transport.h"
#include "tests/support/build_paths.h"
#include "tests/support/messaging.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav::bench {
namespace {

const int kBaud = FullBaud(38400);
constexpr int32_t kCommands = 256;

// A drive of the module stand-in, the connection, the real status service, the unit and
// parameter services and the table service.
const char kSettings[] = R"(
[D
  /Devices [D /Profiles [D /Table [D /DeviceType 'Online' /Services [A
    [D /Name 'ModuleService' /Profile 'Services\Modules']
    [D /Name 'VeskService' /Profile 'Services\Vesk']
    [D /Name 'StatusService' /Profile 'Services\Status']
    [D /Name 'UnitService' /Profile 'Services\Units']
    [D /Name 'ParameterService' /Profile 'Services\Parameters']
    [D /Name 'ZebService' /Profile 'Services\ZebTable']
  ]]]]
  /Services [D
    /Modules [D /Name 'StubModuleService']
    /Vesk [D /Name 'VeskService']
    /Status [D /Name 'StatusService']
    /Units [D /Name 'UnitService']
    /Parameters [D /Name 'ParameterService']
    /ZebTable [D /Name 'ZebService']
  ]
])";

// Online, firmware running: the status service lets the table service read.
void SetUpDrive(sim::DriveModel& drive) {
  drive.Memory().SetStatusWords({0xC000, 0x2A, 2, 3});
  drive.ZebTable().Preset();
}

class TableStack {
 public:
  TableStack() {
    main_.Scheduler().SetMessageLoop(&loop_);
    CreateStorageManager(ProgramPath(std::string(test::kTestDataFolder) + "/program/"));
    zeb_manager_.LoadCommands(ProgramPath(std::string(test::kShippedFilesFolder) +
                                          "/Archives/ObjectLoader.sla/ZebCmdDef.stx"));
    ZebManager = &zeb_manager_;
    SetUpDrive(line_.drive);
    const TRef<TSLObject> decoded = CurrentStorageManager().StringToObject(kSettings);
    const auto& source = As<TSLDictionary>(decoded.Get());
    for (int32_t i = 0; i < source.GetCount(); ++i) {
      settings_.Root().AddObject(source.NameAt(i), source.GetObjAtIndex(i));
    }
    manager_ = std::make_unique<TDeviceManager>(settings_);
    test::RegisterStubServices(*manager_);
    manager_->RegisterDeviceService("VeskService", ServiceClassOf<TBasicVeskService>());
    manager_->RegisterDeviceService("StatusService", ServiceClassOf<TStatusService>());
    manager_->RegisterDeviceService("UnitService", ServiceClassOf<TUnitService>());
    manager_->RegisterDeviceService("ParameterService", ServiceClassOf<TParameterService>());
    manager_->RegisterDeviceService("ZebService", ServiceClassOf<TZebService>());
    line_.line.SetLineSpeed(kBaud);
  }
  ~TableStack() {
    manager_.reset();
    ZebManager = nullptr;
    delete StorageManager;
    StorageManager = nullptr;
  }

  // One start of a new device; the requests it sent until the table was read.
  std::vector<std::string> Start() {
    TDevice& device = manager_->CreateDevice("BOX1", "Table");
    device.SetDeviceVar("PortName", "COM1");
    device.SetDeviceVar("UserName", "GUEST");
    manager_->Model().Root().AddChild(device.ModelItem());
    device.CreateServices();
    device.GetService("ParameterService").SetServiceStatus(ssStarted);  // as its start sequence
    const size_t before = line_.drive.Requests().size();
    auto& table = dynamic_cast<TZebService&>(device.GetService("ZebService"));
    device.StartupServices([](TDevice&) {});
    loop_.RunUntil(main_.Scheduler(), [&table] {
      return table.GetServiceStatus() == ssStarted || table.GetServiceStatus() == ssError;
    });
    entries_ = table.Table().GetCommandCount();
    const std::vector<std::string> requests = line_.drive.Requests();
    manager_->DestroyDevice(device);
    if (entries_ != kCommands) throw std::runtime_error("the table was not read");
    return {requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end()};
  }

 private:
  test::MessagingCreated messaging_;
  BenchLoop loop_;
  test::ScopedMainScheduler main_;
  test::SimulatedDriveLine line_;  // the first plain message nodes; the one Vesk client
  TZebManager zeb_manager_;
  TProgramRegistry settings_;
  std::unique_ptr<TDeviceManager> manager_;
  int32_t entries_ = 0;
};

// The frames of the requests with the replies of a drive in the same state.
std::vector<FramePair> FramesOf(const std::vector<std::string>& requests) {
  sim::DriveModel drive;
  SetUpDrive(drive);
  std::vector<FramePair> frames;
  for (const std::string& request : requests) {
    frames.emplace_back(sim::PtyTransport::Frame(request),
                        sim::PtyTransport::Frame(drive.Answer(request).at(0).telegram));
  }
  return frames;
}

void BM_ZebTableStartRead(benchmark::State& state) {
  TableStack stack;
  const std::vector<FramePair> frames = FramesOf(stack.Start());
  BareFrameLine bare(frames, kBaud);
  PhaseTimer bare_phase, stack_phase;
  size_t stack_frames = 0;
  for (auto _ : state) {
    bare_phase.Time([&] { bare.Transfer(); });
    stack_phase.Time([&] {
      stack_frames += stack.Start().size();  // the status polls follow the clock
    });
  }
  const double iterations = static_cast<double>(state.iterations());
  CountSideBySide(state, "bare", bare_phase, "stack", stack_phase);
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["stack_frames"] = static_cast<double>(stack_frames) / iterations;
  state.counters["entries"] = kCommands;
}
BENCHMARK(BM_ZebTableStartRead)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FullCount(1))
    ->Repetitions(FullCount(3));

}  // namespace
}  // namespace tav::bench
