// 1,000 UInt16 parameters read in one batch by a script through the script class
// "ParameterService" (connect, prepare, 1,000 UpdateParameter, execute, disconnect), beside the
// same batch by a native client of the parameter service, on the same logged-in device, the
// drive simulator paced at 38,400 baud. The two alternate, so that both meet the same load;
// every node is invalid before each batch, so that both read all of them from the drive.
// Counters per batch: "native_ms", "script_ms" and their "ratio"; "native_cpu_ms" and
// "script_cpu_ms" the processor time of all threads, which a loaded machine's waits do not blur.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/parameter_stack_line.h"
#include "bench/short_form.h"
#include "runtime/exception.h"
#include "script/composites/sl_block.h"
#include "script/interpreter/sl_context.h"
#include "script/tasks/script_task_factory.h"
#include "script/tasks/script_task_manager.h"
#include "scripting/native/script_system.h"
#include "scripting/register_script_classes.h"
#include "tests/support/cpu_time.h"

namespace tav::bench {
namespace {

using Clock = std::chrono::steady_clock;

const int kBaud = FullBaud(38400);

// The device side the script classes reach: the stack line's device manager.
class StackSystem final : public TScriptSystem {
 public:
  explicit StackSystem(TDeviceManager& devices) : devices_(devices) {}
  TDeviceManager& DeviceManager() const override { return devices_; }
  TVeskServer& VeskServer() const override { throw Exception("no Vesk server"); }
  TCANManager& CANManager() const override { throw Exception("no CAN manager"); }
  uint16_t EthDrivePort() const override { return 0; }

 private:
  TDeviceManager& devices_;
};

// The script's batch as a script task of the storage manager, in a context of its own.
class ScriptBatch {
 public:
  explicit ScriptBatch(StackLine& stack) : stack_(stack), system_(stack.Devices()) {
    ScriptTaskManager = &tasks_;
    StorageManager->SetScriptTaskFactory(std::make_unique<TScriptTaskFactory>());
    RegisterScriptClasses(*StorageManager, [this]() -> TScriptSystem* { return &system_; });
    script_ = StorageManager->StringToObject(
        "[B /p ParameterService def 'BOX1' p.Connect p.PrepareUpdate " +
        std::to_string(kFirstUPID) + " 1 " + std::to_string(kFirstUPID + kParameters - 1) +
        " [B p.UpdateParameter ] for p.ExecuteUpdate p.Disconnect ]");
    task_ = StorageManager->CreateScriptTask();
  }
  ~ScriptBatch() {
    task_.reset();
    ScriptTaskManager = nullptr;
  }

  // The number of valid UInt16 nodes after the batch; -1 when the script failed.
  int ReadAll() {
    task_->SetContext(StorageManager->CreateContext().Get());
    task_->SetScript(&As<TSLBlock>(script_.Get()));
    task_->Start();
    stack_.RunUntil([this] { return !task_->IsActive(); });
    return task_->Failed() ? -1 : stack_.ValidCount();
  }

 private:
  StackLine& stack_;
  StackSystem system_;
  TScriptTaskManager tasks_;
  TRef<TSLObject> script_;
  std::unique_ptr<TScriptTaskInterface> task_;
};

void BM_ScriptReadBatchPaced(benchmark::State& state) {
  StackLine stack(kBaud);
  ScriptBatch script(stack);
  Clock::duration native_time{}, script_time{};
  double native_cpu = 0, script_cpu = 0;  // seconds
  int native_valid = 0, script_valid = 0;
  for (auto _ : state) {
    stack.InvalidateAll();
    const double native_cpu_start = test::ProcessCpuSeconds();
    const auto start = Clock::now();
    native_valid = stack.ReadAll();
    native_time += Clock::now() - start;
    native_cpu += test::ProcessCpuSeconds() - native_cpu_start;
    stack.InvalidateAll();
    const double script_cpu_start = test::ProcessCpuSeconds();
    const auto script_start = Clock::now();
    script_valid = script.ReadAll();
    script_time += Clock::now() - script_start;
    script_cpu += test::ProcessCpuSeconds() - script_cpu_start;
  }
  if (native_valid != kParameters || script_valid != kParameters)
    state.SkipWithError("a parameter was not read");
  const double iterations = static_cast<double>(state.iterations());
  const auto milliseconds = [&](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() / iterations;
  };
  state.counters["native_ms"] = milliseconds(native_time);
  state.counters["script_ms"] = milliseconds(script_time);
  state.counters["ratio"] = milliseconds(script_time) / milliseconds(native_time);
  state.counters["native_cpu_ms"] = native_cpu * 1e3 / iterations;
  state.counters["script_cpu_ms"] = script_cpu * 1e3 / iterations;
}

BENCHMARK(BM_ScriptReadBatchPaced)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FullCount(2))
    ->Repetitions(FullCount(3));

}  // namespace
}  // namespace tav::bench
