// The parameter list of a directory of 1,000 UInt16 parameters whose values are known: the view
// activated for the directory, its client served at the parameter service's provider, the list
// filled and every value shown, then the view deactivated. Reading the values would put at least
// 14 bytes per parameter on the line, 3.6 s at 38,400 baud for all of them; "line_share" is the
// fill's share of that time (the goal is below 5 %, 180 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/bench_loop.h"
#include "bench/short_form.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_manager.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/register_parameter_classes.h"
#include "data/parameters/types/generic_dir_parameter.h"
#include "data/views/par_app_view_factory.h"
#include "data/views/par_app_view_form.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/entry_item.h"
#include "device/model/entry_manager.h"
#include "device/views/application_view.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/comm/simulated_drive_line.h"
#include "tests/support/messaging.h"
#include "tests/support/scoped_main_scheduler.h"
#include "ui/controls/panel.h"
#include "ui/form.h"
#include "ui/lists/tree_view.h"

namespace tav::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kParameters = 1000;
constexpr double kLineMilliseconds = kParameters * 14 * 10 * 1000.0 / 38400;

// A module of one directory (UPID 10000) and kParameters UInt16 parameters.
std::string ModuleText() {
  std::string text =
      "[D /ParameterArray [A [R [D:Directory /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' "
      "/Permission 0 /AddrUsage 0 /UseVFlag ''] [A 10000 70000 1 'Bench' 15 0 '']] "
      "[R [D:UInt16 /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0 "
      "/UseVFlag '' /UUID 0 /DefValue 0 /MinValue 0 /MaxValue 0 /DisplayMode ''] "
      "[A 10001 1 2 'P1' 15 15 '' 0 5 0 65535 'DEC']]";
  for (int i = 2; i <= kParameters; ++i) {
    text += " [R @UInt16 [A " + std::to_string(10000 + i) + " " + std::to_string(i) + " 2 'P" +
            std::to_string(i) + "' 15 15 '' 0 5 0 65535 'DEC']]";
  }
  return text + "]]";
}

// A device of user "USER" whose parameter service holds the module, every value its default.
class ListBench {
 public:
  ListBench() {
    main_.Scheduler().SetMessageLoop(&loop_);
    CreateStorageManager();
    RegisterParameterClasses(parameters_);
    ParameterManager = &parameters_;
    parameters_.SetViewFactory(std::make_unique<TParAppViewFactory>());
    settings_.Root().AddObject(
        "Devices", StorageManager
                       ->StringToObject("[D /Profiles [D /Drive [D /DeviceType 'Online' "
                                        "/Services [A [D /Name 'ParameterService' /Profile "
                                        "'Services\\Parameters']]]]]")
                       .Get());
    settings_.Root().AddObject(
        "Services",
        StorageManager->StringToObject("[D /Parameters [D /Name 'ParameterService']]").Get());
    manager_ = std::make_unique<TDeviceManager>(settings_);
    manager_->RegisterDeviceService("ParameterService", ServiceClassOf<TParameterService>());
    device_ = &manager_->CreateDevice("BOX1", "Drive");
    device_->SetDeviceVar("UserName", "USER");
    device_->CreateServices();
    service_ = &dynamic_cast<TParameterService&>(device_->GetService("ParameterService"));
    service_->SetServiceStatus(ssStarted);
    const TRef<TSLObject> module = StorageManager->StringToObject(ModuleText());
    service_->LoadModule("Bench", As<TSLDictionary>(module.Get()));
    service_->IterateAll([](TParameter& node, bool&) {
      if (node.IsIntType()) node.SetDefault(usSI);
    });
    auto& directory = dynamic_cast<TGenericDirParameter&>(*service_->GetParameter(10000));
    entries_ = std::make_unique<TEntryManager>(manager_->Model(), tree_view_);
    entry_ = std::make_unique<TEntryItem>(*entries_, directory.ModelItem());
    view_ = &parameters_.ViewFactory()->GetView();
    form_ = dynamic_cast<TParAppViewForm*>(view_->Panel()->Owner());
    panel_host_->SetParent(&host_);
    status_host_->SetParent(&host_);
  }
  ~ListBench() {
    entry_.reset();
    entries_.reset();
    parameters_.SetViewFactory(nullptr);
    manager_.reset();
    ParameterManager = nullptr;
    delete StorageManager;
    StorageManager = nullptr;
  }

  // Shows the directory until its list is filled; the number of values shown.
  int Show() {
    view_->Activate(entry_.get(), panel_host_, status_host_, nullptr);
    loop_.RunUntil(main_.Scheduler(), [this] {
      form_->ActUpdate->Update();
      return form_->ActUpdate->Enabled();
    });
    int shown = 0;
    for (int i = 0; i < form_->ListView->Count(); ++i) {
      shown += form_->ListView->Item(i)->SubItem(0) == "5 " ? 1 : 0;
    }
    view_->Deactivate();
    return shown;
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
  TTreeView tree_view_{nullptr};
  std::unique_ptr<TEntryManager> entries_;
  std::unique_ptr<TEntryItem> entry_;
  TApplicationView* view_ = nullptr;
  TParAppViewForm* form_ = nullptr;
  TForm host_{nullptr};
  TPanel* panel_host_ = new TPanel(&host_);
  TPanel* status_host_ = new TPanel(&host_);
};

void BM_FillList(benchmark::State& state) {
  ListBench bench;
  Clock::duration total{};
  int shown = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    shown = bench.Show();
    total += Clock::now() - start;
  }
  if (shown != kParameters) state.SkipWithError("a value was not shown");
  const double milliseconds = std::chrono::duration<double, std::milli>(total).count() /
                              static_cast<double>(state.iterations());
  state.counters["fill_ms"] = milliseconds;
  state.counters["line_ms"] = kLineMilliseconds;
  state.counters["line_share"] = milliseconds / kLineMilliseconds;
}
BENCHMARK(BM_FillList)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(FullCount(3));

}  // namespace
}  // namespace tav::bench
