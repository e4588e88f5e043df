// The UPID browser opened on a device of 10,000 UInt16 parameters in ten directories: the copy of
// the device's parameter entry, the first listing and the move to a parameter of the last
// directory, its 1,000 rows listed; beside the bare copy of the same entry
// (TModelItem::AssignTree) in the same run. "ratio" is the opening's time over the copy's (the
// goal is within 3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/bench_loop.h"
#include "bench/short_form.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_manager.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/register_parameter_classes.h"
#include "data/parameters/types/root_dir_parameter.h"
#include "data/views/upid_browser_form.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/comm/simulated_drive_line.h"
#include "tests/support/messaging.h"
#include "tests/support/scoped_main_scheduler.h"
#include "ui/lists/list_view.h"

namespace tav::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDirectories = 10;
constexpr int kPerDirectory = 1000;

// Ten directories (UPIDs 60000 on) of kPerDirectory UInt16 parameters each, DEVICE_UPIDs 1 on.
std::string ModuleText() {
  std::string text =
      "[D /ParameterArray [A [R [D:Directory /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' "
      "/Permission 0 /AddrUsage 0 /UseVFlag ''] [A 60000 70000 1 'D0' 15 0 '']] "
      "[R [D:UInt16 /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0 "
      "/UseVFlag '' /UUID 0 /DefValue 0 /MinValue 0 /MaxValue 0 /DisplayMode ''] "
      "[A 10001 1 2 'P1' 15 15 '' 0 5 0 65535 'DEC']]";
  for (int d = 0; d < kDirectories; ++d) {
    if (d > 0) {
      text += " [R @Directory [A " + std::to_string(60000 + d) + " " + std::to_string(70000 + d) +
              " 1 'D" + std::to_string(d) + "' 15 0 '']]";
    }
    for (int p = d == 0 ? 2 : 1; p <= kPerDirectory; ++p) {
      const int number = d * kPerDirectory + p;
      text += " [R @UInt16 [A " + std::to_string(10000 + number) + " " + std::to_string(number) +
              " 2 'P" + std::to_string(number) + "' 15 15 '' 0 5 0 65535 'DEC']]";
    }
  }
  return text + "]]";
}

// A device of user "USER" whose parameter service holds the module.
class BrowserBench {
 public:
  BrowserBench() {
    main_.Scheduler().SetMessageLoop(&loop_);
    CreateStorageManager();
    RegisterParameterClasses(parameters_);
    ParameterManager = &parameters_;
    settings_.Root().AddObject(
        "Devices", StorageManager
                       ->StringToObject("[D /Profiles [D /Drive [D /DeviceType 'Online' "
                                        "/Services [A [D /Name 'ParameterService' /Profile "
                                        "'Services\\Parameters']]]]]")
                       .Get());
    settings_.Root().AddObject(
        "Services",
        StorageManager
            ->StringToObject("[D /Parameters [D /Name 'ParameterService' /Visible #1]]")
            .Get());
    manager_ = std::make_unique<TDeviceManager>(settings_);
    manager_->RegisterDeviceService("ParameterService", ServiceClassOf<TParameterService>());
    device_ = &manager_->CreateDevice("BOX1", "Drive");
    device_->SetDeviceVar("UserName", "USER");
    device_->CreateServices();
    service_ = &dynamic_cast<TParameterService&>(device_->GetService("ParameterService"));
    service_->SetServiceStatus(ssStarted);
    const TRef<TSLObject> module = StorageManager->StringToObject(ModuleText());
    service_->LoadModule("Bench", As<TSLDictionary>(module.Get()));
    service_->UpdateVisibility();  // the entries the user may read show
  }
  ~BrowserBench() {
    browser_.reset();
    manager_.reset();
    ParameterManager = nullptr;
    delete StorageManager;
    StorageManager = nullptr;
  }

  // The rows listed once the browser stands on a parameter of the last directory.
  int Open() {
    browser_->Open(*device_, kDirectories * kPerDirectory);
    return browser_->ListView->Count();
  }
  // The items of the bare copy.
  int CopyEntry() {
    const TModelItem& source = service_->Root().ModelItem();
    TModelManager model(source.Manager().Images());
    auto* copy = new TModelItem(model, source.DataObject());
    copy->AssignTree(source, model);
    model.Root().AddChild(*copy);
    return model.GetItemCount();
  }

 private:
  test::MessagingCreated messaging_;
  BenchLoop loop_;
  test::ScopedMainScheduler main_;
  test::SimulatedDriveLine line_;  // the one Vesk client, whose actor the service takes
  TParameterManager parameters_;
  TProgramRegistry settings_;
  std::unique_ptr<TDeviceManager> manager_;
  TDevice* device_ = nullptr;
  TParameterService* service_ = nullptr;
  std::unique_ptr<TUPIDBrowserForm> browser_ = std::make_unique<TUPIDBrowserForm>(nullptr);
};

double Milliseconds(Clock::duration total, benchmark::State& state) {
  return std::chrono::duration<double, std::milli>(total).count() /
         static_cast<double>(state.iterations());
}

void BM_OpenBrowser(benchmark::State& state) {
  BrowserBench bench;
  Clock::duration opening{};
  Clock::duration copying{};
  int listed = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    listed = bench.Open();
    opening += Clock::now() - start;
    start = Clock::now();
    benchmark::DoNotOptimize(bench.CopyEntry());
    copying += Clock::now() - start;
  }
  if (listed != kPerDirectory) state.SkipWithError("the last directory was not listed");
  state.counters["open_ms"] = Milliseconds(opening, state);
  state.counters["assign_tree_ms"] = Milliseconds(copying, state);
  state.counters["ratio"] = Milliseconds(opening, state) / Milliseconds(copying, state);
}
BENCHMARK(BM_OpenBrowser)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(FullCount(3));

}  // namespace
}  // namespace tav::bench
