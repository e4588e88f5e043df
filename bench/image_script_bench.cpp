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
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bare_frame_line.h"
#include "bench/bench_loop.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/vesk/basic_vesk_service.h"
#include "runtime/exception.h"
#include "script/composites/sl_block.h"
#include "script/interpreter/sl_context.h"
#include "script/storage/program_registry.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "script/tasks/script_task_factory.h"
#include "script/tasks/script_task_manager.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"
#include "scripting/native/script_system.h"
#include "scripting/register_script_classes.h"
#include "tests/comm/simulated_drive_line.h"
#include "tests/device/vesk/vesk_profile.h"
#include "tests/support/build_paths.h"
#include "tests/support/cpu_time.h"
#include "tests/support/messaging.h"
#include "tests/support/scoped_main_scheduler.h"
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

// A device "BOX1" logged in as GUEST on "COM1" of the real server, its drive paced, and the
// script classes reaching it.
class ScriptLine final : public TScriptSystem {
 public:
  ScriptLine() {
    main_.Scheduler().SetMessageLoop(&loop_);
    CreateStorageManager();
    line_.line.SetLineSpeed(kBaud);
    test::AddVeskProfile(settings_, "Drive");
    manager_ = std::make_unique<TDeviceManager>(settings_);
    manager_->RegisterDeviceService("VeskService", ServiceClassOf<TBasicVeskService>());
    device_ = &manager_->CreateDevice("BOX1", "Drive");
    device_->SetDeviceVar("PortName", "COM1");
    device_->SetDeviceVar("UserName", "GUEST");
    device_->CreateServices();
    Run([this](TDevice::TCallback done) { device_->StartupServices(done); });
    if (!dynamic_cast<TBasicVeskService&>(device_->GetService("VeskService")).IsOnline())
      throw std::runtime_error("the device did not log in");
    ScriptTaskManager = &tasks_;
    StorageManager->SetScriptTaskFactory(std::make_unique<TScriptTaskFactory>());
    RegisterScriptClasses(*StorageManager, [this]() -> TScriptSystem* { return this; });
  }
  ~ScriptLine() {
    ScriptTaskManager = nullptr;
    Run([this](TDevice::TCallback done) { device_->ShutDownServices(done); });
    manager_.reset();
    delete StorageManager;
    StorageManager = nullptr;
  }

  TDeviceManager& DeviceManager() const override { return *manager_; }
  TVeskServer& VeskServer() const override { return line_.server; }
  TCANManager& CANManager() const override { throw Exception("no CAN manager"); }
  uint16_t EthDrivePort() const override { return 0; }

  // Runs the script of the tests' data with the arguments pushed first; false when it failed.
  bool RunScript(const std::string& name, const std::vector<TRef<TSLObject>>& arguments) {
    const std::unique_ptr<TScriptTaskInterface> task = StorageManager->CreateScriptTask();
    task->SetContext(StorageManager->CreateContext().Get());
    const TRef<TSLObject> script = StorageManager->StringToObject(ScriptText(name));
    task->SetScript(&As<TSLBlock>(script.Get()));
    for (const TRef<TSLObject>& argument : arguments) task->PushParameter(argument.Get());
    task->Start();
    loop_.RunUntil(main_.Scheduler(), [&task] { return !task->IsActive(); });
    return !task->Failed();
  }

  // The requests the drive got since the last call, each framed with the reply the drive gives.
  std::vector<FramePair> TakeFrames() {
    std::vector<FramePair> frames;
    const std::vector<std::string> requests = line_.drive.Requests();
    sim::DriveModel answers;
    for (size_t i = taken_; i < requests.size(); ++i) {
      const std::vector<sim::DriveModel::Reply> replies = answers.Answer(requests[i]);
      frames.emplace_back(sim::PtyTransport::Frame(requests[i]),
                          sim::PtyTransport::Frame(replies.at(0).telegram));
    }
    taken_ = requests.size();
    return frames;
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
  mutable test::SimulatedDriveLine line_;  // the first plain message nodes; the one Vesk client
  TProgramRegistry settings_;
  std::unique_ptr<TDeviceManager> manager_;
  TDevice* device_ = nullptr;
  TScriptTaskManager tasks_;
  size_t taken_ = 0;
};

void BM_ImageScriptsPaced(benchmark::State& state) {
  ScriptLine stack;
  test::TTempFolder folder;
  const auto device = MakeRef<TSLString>("BOX1");
  const auto archive = MakeRef<TSLString>(folder.Path("drive.cln"));
  const std::vector<TRef<TSLObject>> save = {device, archive, MakeRef<TSLLongint>(kRam),
                                             MakeRef<TSLLongint>(kFlash),
                                             MakeRef<TSLLongint>(kSize)};
  const std::vector<TRef<TSLObject>> restore = {device, archive};
  stack.TakeFrames();
  if (!stack.RunScript("save_image.sct", save) || !stack.RunScript("restore_image.sct", restore))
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
    failed |= !stack.RunScript("save_image.sct", save);
    failed |= !stack.RunScript("restore_image.sct", restore);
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
