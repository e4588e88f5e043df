// A bracket of the variable service that reads 16 UInt16 device variables by UPID: one request
// message of 16 records through the Vesk server and the RS232 driver to the drive simulator on a
// pseudo-terminal, a 7-byte frame each way per variable, and the answers taken back before the
// service's listeners are told.
// BM_VariableBracket alternates brackets with sets of 16 bare exchanges of the same frames with a
// second simulator's pseudo-terminal, so that both meet the same load of a busy machine. Counters: "bare_us", the 16 bare exchanges; "bracket_us", one bracket from its opening
// until the listeners were told; "adds_per_variable_us" = (bracket_us - bare_us) / 16, what the
// service, its actor, the server and the driver add per variable. On a loaded machine these
// include the waits for a processor, so the same three with "_cpu_us", the processor time of all
// threads, show the work apart from the waiting.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/round_trip_lines.h"
#include "comm/client/vesk_client.h"
#include "comm/patterns/register_vesk_patterns.h"
#include "comm/ports/vesk_ports.h"
#include "comm/server/vesk_server.h"
#include "data/parameters/parameter_service.h"
#include "data/units/unit_service.h"
#include "data/variables/dir_item.h"
#include "data/variables/register_variable_classes.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_manager.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "runtime/message_loop.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"
#include "script/text/script_text_decoder.h"
#include "script/text/sl_lookahead_stream.h"
#include "script/values/sl_string_stream.h"
#include "tests/data/variables/stub_services.h"
#include "tests/support/cpu_time.h"
#include "tests/support/messaging.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav::bench {
namespace {

constexpr int kVariables = 16;
constexpr int kBatch = 20;  // brackets, each after a set of bare exchanges, per iteration
constexpr uint16_t kFirstUPID = 1000;

const char kSettings[] = R"(
[D
  /Devices [D /Profiles [D /Drive [D /DeviceType 'Online' /Services [A
    [D /Name 'VeskService' /Profile 'Services\Vesk']
    [D /Name 'ModuleService' /Profile 'Services\Modules']
    [D /Name 'UnitService' /Profile 'Services\Units']
    [D /Name 'ParameterService' /Profile 'Services\Parameters']
    [D /Name 'VariableService' /Profile 'Services\Variables']
  ]]]]
  /Services [D
    /Vesk [D /Name 'StubVeskService']
    /Modules [D /Name 'StubModuleService']
    /Units [D /Name 'UnitService']
    /Parameters [D /Name 'ParameterService']
    /Variables [D /Name 'VariableService']
  ]
])";

// The read request of a UPID: command, memory sub-code, UPID low byte first.
std::string ReadRequest(uint16_t upid) {
  return {'\x88', '\x01', static_cast<char>(upid & 0xFF), static_cast<char>(upid >> 8)};
}

void SetParameters(sim::DriveModel& drive) {
  for (int i = 0; i < kVariables; ++i) {
    drive.Memory().SetParameter(static_cast<uint16_t>(kFirstUPID + i), std::string(2, '\x12'));
  }
}

TRef<TSLObject> Decode(const std::string& text) {
  const TRef<TSLStreamDecoder> decoder = CreateScriptTextDecoder();
  const auto stream = MakeRef<TSLStringStream>();
  stream->SetText(text);
  TSLLookaheadStream reader(stream.Get());
  return decoder->Decode(reader, false);
}

// Steps the main scheduler on the benchmark's thread and sleeps while no task is ready, until
// the scheduler wakes it.
class SteppingLoop : public TMessageLoop {
 public:
  explicit SteppingLoop(TKxScheduler& scheduler) : scheduler_(scheduler) {
    scheduler_.SetMessageLoop(this);
  }
  ~SteppingLoop() override { scheduler_.SetMessageLoop(nullptr); }

  void RunUntil(const std::function<bool()>& done) {
    while (!done()) {
      if (scheduler_.ReadyCount() > 0) {
        scheduler_.RunStep();
        continue;
      }
      std::unique_lock guard(lock_);
      woken_.wait(guard, [this] { return wake_ || scheduler_.ReadyCount() > 0; });
      wake_ = false;
    }
  }

  void AddIdleHandler(std::function<bool()>) override {}
  void Wake() override {
    {
      std::lock_guard guard(lock_);
      wake_ = true;
    }
    woken_.notify_one();
  }
  void Post(std::function<void()>) override {
    throw std::logic_error("SteppingLoop: nothing is posted");
  }
  bool IsLoopThread() const override { return true; }

 private:
  TKxScheduler& scheduler_;
  std::mutex lock_;
  std::condition_variable woken_;
  bool wake_ = false;
};

// 16 exchanges of the read frames with a simulator, straight on its pseudo-terminal.
class BareSimulatorLine {
 public:
  BareSimulatorLine() : program_(open(line_.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {
    SetParameters(drive_);
    for (int i = 0; i < kVariables; ++i) {
      frames_.push_back(sim::PtyTransport::Frame(ReadRequest(static_cast<uint16_t>(kFirstUPID + i))));
    }
  }
  ~BareSimulatorLine() { close(program_); }

  void Exchanges() {
    char reply[7];
    for (const std::string& frame : frames_) {
      benchmark::DoNotOptimize(write(program_, frame.data(), frame.size()));
      ReadFully(program_, reply, sizeof reply);
    }
  }

 private:
  sim::DriveModel drive_;
  sim::PtyTransport line_{drive_};
  const int program_;
  std::vector<std::string> frames_;
};

// A running drive whose connection leads through the server's "COM1" to the simulator, with 16
// device variables in a module section.
class VariableLine {
 public:
  VariableLine() {
    RegisterVeskPorts(server_);
    SetSerialDevicePath("COM1", line_.DevicePath());
    static_cast<TRsDriver*>(server_.GetPortDriver("COM1"))->SetOpenDelay(0);
    SetParameters(drive_);
    RegisterVariableClasses(variables_);
    VariableManager = &variables_;
    RegisterVeskPatterns(vesk_client_);
    VeskClient = &vesk_client_;
    const TRef<TSLObject> decoded = Decode(kSettings);
    const auto& source = As<TSLDictionary>(decoded.Get());
    for (int32_t i = 0; i < source.GetCount(); ++i) {
      settings_.Root().AddObject(source.NameAt(i), source.GetObjAtIndex(i));
    }
    test::RegisterStubServices(manager_);
    manager_.RegisterDeviceService("UnitService", ServiceClassOf<TUnitService>());
    manager_.RegisterDeviceService("ParameterService", ServiceClassOf<TParameterService>());
    manager_.RegisterDeviceService("VariableService", ServiceClassOf<TVariableService>());
    TDevice& device = manager_.CreateDevice("BOX1", "Drive");
    device.SetDeviceVar("UserName", "SERVICE");
    manager_.Model().Root().AddChild(device.ModelItem());
    device.CreateServices();
    device.GetService("ParameterService").SetServiceStatus(ssStarted);  // as its start sequence
    bool started = false;
    device.StartupServices([&started](TDevice&) { started = true; });
    loop_.RunUntil([&started] { return started; });
    if (!dynamic_cast<test::TStubVeskService&>(device.GetService("VeskService")).Open("COM1")) {
      throw std::runtime_error("COM1 did not open");
    }
    service_ = &dynamic_cast<TVariableService&>(device.GetService("VariableService"));
    TDirItem& section = service_->CreateDir("100", "Drive", vkDevice, 0x45);
    for (int i = 0; i < kVariables; ++i) {
      const std::string upid = std::to_string(kFirstUPID + i);
      TVarItem& item = section.AddVarItem(upid, "", vkDevice, -1, "UInt16");
      const TRef<TSLObject> definition = Decode("[D /Caption 'V" + upid + "' /UPID " + upid + "]");
      item.LoadDefinition(As<TSLDictionary>(definition.Get()));
      items_.push_back(&item);
    }
    service_->AddListener([this](TDeviceService&) { told_ = true; });
    const TServiceProvider& provider = service_->Provider();
    loop_.RunUntil([&provider] { return provider.State() == psIdle && !provider.UpdatePending(); });
  }
  ~VariableLine() {
    VeskClient = nullptr;
    VariableManager = nullptr;
    SetSerialDevicePath("COM1", "");
  }

  // Reads every variable in one bracket and waits until the listeners were told.
  void Bracket() {
    told_ = false;
    service_->BeginUpdate();
    for (TVarItem* item : items_) item->RequestRead();
    service_->EndOfUpdate();
    loop_.RunUntil([this] { return told_; });
    for (TVarItem* item : items_) {
      if (!item->IsValid()) throw std::runtime_error(item->Name() + " not read");
    }
  }

 private:
  test::MessagingCreated messaging_;
  test::ScopedMainScheduler main_;
  SteppingLoop loop_{main_.Scheduler()};
  TVeskServer server_;  // the first plain message nodes
  sim::DriveModel drive_;
  sim::PtyTransport line_{drive_};
  TVeskClient vesk_client_;
  TVariableManager variables_;
  TProgramRegistry settings_;
  TDeviceManager manager_{settings_};
  TVariableService* service_ = nullptr;
  std::vector<TVarItem*> items_;
  bool told_ = false;
};

void BM_VariableBracket(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  BareSimulatorLine bare;
  VariableLine served;
  Clock::duration bare_time{}, bracket_time{};
  double bare_cpu = 0, bracket_cpu = 0;  // seconds
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      const auto start = Clock::now();
      const double cpu_start = test::ProcessCpuSeconds();
      bare.Exchanges();
      const auto middle = Clock::now();
      const double cpu_middle = test::ProcessCpuSeconds();
      served.Bracket();
      bare_time += middle - start;
      bracket_time += Clock::now() - middle;
      bare_cpu += cpu_middle - cpu_start;
      bracket_cpu += test::ProcessCpuSeconds() - cpu_middle;
    }
  }
  const double brackets = static_cast<double>(state.iterations() * kBatch);
  const auto micros = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / brackets;
  };
  state.counters["bare_us"] = micros(bare_time);
  state.counters["bracket_us"] = micros(bracket_time);
  state.counters["adds_per_variable_us"] = (micros(bracket_time) - micros(bare_time)) / kVariables;
  state.counters["bare_cpu_us"] = bare_cpu * 1e6 / brackets;
  state.counters["bracket_cpu_us"] = bracket_cpu * 1e6 / brackets;
  state.counters["adds_per_variable_cpu_us"] = (bracket_cpu - bare_cpu) * 1e6 / brackets / kVariables;
}
BENCHMARK(BM_VariableBracket)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->Repetitions(5);

}  // namespace
}  // namespace tav::bench
