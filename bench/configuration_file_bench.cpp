// An offline drive of 1,000 or 10,000 generated parameters in ten top directories (numbers with
// a unit, texts and yes/no values in turn, and the parameters of the file's "Info") exported to a
// configuration file and imported from it, beside the bare encode of the written file's dictionary
// (in memory, and to a file as the export writes it) and the bare decode of the file in the same
// run. All count parameters, so that their times per parameter compare.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/short_form.h"
#include "data/config/configuration_transfer.h"
#include "data/config/parameter_data_interface.h"
#include "data/parameters/parameter_service.h"
#include "device/config/data_interface_registry.h"
#include "device/config/imp_warn_form.h"
#include "runtime/tasks/kx_scheduler.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/data/parameters/parameter_world.h"
#include "tests/support/temp_folder.h"
#include "ui/application.h"

namespace tav {
namespace {

constexpr int32_t kDirectories = 10;

std::string ModuleText(int32_t parameters) {
  const std::string base =
      "/UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0 /UseVFlag '' ";
  std::string text =
      "[D /Units [A [D /UUID 1 /UnitName 'Position' /SICaption 'm' /SIOffset 0.0 /SIScale 1.0E-6 "
      "/MetricCaption 'mm' /MetricOffset 0.0 /MetricScale 0.001 /ImperialCaption 'in' "
      "/ImperialOffset 0.0 /ImperialScale 3.937007874015748E-5]]\n/RecordTypes [A [D:Directory " +
      base + "] [D:UInt16 " + base + "/UUID 0 /DefValue 0 /MinValue 0 /MaxValue 0] [D:String " +
      base + "/DefValue '' /MaxSize 0] [D:Bool " + base +
      "/SetVFlag [A] /DefValue 0]]\n/ParameterArray [A\n";
  int32_t upid = 10'000;
  for (int32_t directory = 0; directory < kDirectories; ++directory) {
    text += "[R @Directory [A " + std::to_string(0x10000 + directory) + " " +
            std::to_string(0x10000 + directory) + " 1 'D" + std::to_string(directory) +
            "' 15 0 '']]\n";
    // The parameters that the file's "Info" names.
    for (const int32_t info : {1, 8, 1020, 1060, 1070, 1120, 1180, 1240, 1300, 1340, 1380, 1420}) {
      if (directory > 0) break;
      text += "[R @" + std::string(info < 10 ? "UInt16" : "String") + " [A " +
              std::to_string(info) + " " + std::to_string(info) + " 2 'I" + std::to_string(info) +
              "' 15 5 '' " + (info < 10 ? "0 1 0 60000" : "'R 1' 16") + "]]\n";
    }
    for (int32_t i = 0; i < parameters / kDirectories; ++i, ++upid) {
      const std::string head = std::to_string(upid) + " " + std::to_string(upid) + " 2 'P" +
                               std::to_string(upid) + "' 15 15 '' ";
      switch (upid % 3) {
        case 0:
          text += "[R @UInt16 [A " + head + "1 " + std::to_string(upid % 1000) + " 0 60000]]\n";
          break;
        case 1:
          text += "[R @String [A " + head + "'text " + std::to_string(upid) + "' 16]]\n";
          break;
        default:
          text += "[R @Bool [A " + head + "[A] 1]]\n";
      }
    }
  }
  return text + "]]\n";
}

class Host final : public TConfigurationHost {
 public:
  explicit Host(TDevice& device) : device_(device) {}
  TDevice& Device() const override { return device_; }
  std::vector<TModuleTree> ModuleTrees() const override { return {{1, "Gen_T1_V1"}}; }
  void NotifyCurrentClient() override {}

 private:
  TDevice& device_;
};

// The runtime, the storage manager on a folder that is the per-user data folder too, the import
// log and an offline drive of the generated tree with its transfer, made once per size.
struct Stand {
  explicit Stand(int32_t parameters) {
    application.SetDataFolder(ProgramPath(folder.Path("")));
    CreateStorageManager(ProgramPath(folder.Path("")));
    ImpWarnForm = &import_log;
    TDevice& device = World().OpenDrive("USER");
    service = &test::ParameterWorld::Parameters(device);
    const TRef<TSLObject> module = CurrentStorageManager().StringToObject(ModuleText(parameters));
    service->LoadModule("Gen_T1_V1", As<TSLDictionary>(module.Get()));
    service->IterateAll([](TParameter& node, bool&) { node.SetDefault(usSI); });
    host = std::make_unique<Host>(device);
    data = std::make_unique<TParameterDataInterface>(*service);
    registry.RegisterDataInterface(*data);
    transfer = std::make_unique<TConfigurationTransfer>(*host, registry);
    transfer->ConfigFileName = ProgramPath(folder.Path("bench.tvk"));
  }
  ~Stand() {
    transfer.reset();
    World().CloseDrive(service->Device());
    ImpWarnForm = nullptr;
    delete StorageManager;
    StorageManager = nullptr;
  }
  static test::ParameterWorld& World() {
    static test::ParameterWorld& world = *new test::ParameterWorld(
        [](const std::string& text) { return CurrentStorageManager().StringToObject(text); });
    return world;
  }
  void Run(void (TConfigurationTransfer::*start)()) {
    bool done = false;
    transfer->OnDone = [&done](TConfigurationTransfer&) { done = true; };
    (transfer.get()->*start)();
    while (!done) MainScheduler->RunStep();
  }
  std::string FileText() const { return folder.ReadFile("bench.tvk"); }

  test::TTempFolder folder;
  TApplication application;
  TImpWarnForm import_log{nullptr};
  TParameterService* service = nullptr;
  std::unique_ptr<Host> host;
  TDataInterfaceRegistry registry{"TModuleService"};
  std::unique_ptr<TParameterDataInterface> data;
  std::unique_ptr<TConfigurationTransfer> transfer;
};

void SetParameters(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["parameters"] = static_cast<double>(state.range(0));
}

void BM_Export(benchmark::State& state) {
  Stand stand(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) stand.Run(&TConfigurationTransfer::StartExportAll);
  if (stand.FileText().size() < 100) state.SkipWithError("no file written");
  SetParameters(state);
}

void BM_EncodeFile(benchmark::State& state) {
  Stand stand(static_cast<int32_t>(state.range(0)));
  stand.Run(&TConfigurationTransfer::StartExportAll);
  const TRef<TSLObject> file = CurrentStorageManager().StringToObject(stand.FileText());
  for (auto _ : state) benchmark::DoNotOptimize(CurrentStorageManager().ObjectToString(file.Get()));
  SetParameters(state);
}

// The same dictionary written to a file the way the export writes it: through the storage
// manager, replacing the file before. Beside the export, this shows its own share without the
// file's.
void BM_WriteFile(benchmark::State& state) {
  Stand stand(static_cast<int32_t>(state.range(0)));
  stand.Run(&TConfigurationTransfer::StartExportAll);
  const TRef<TSLObject> file = CurrentStorageManager().StringToObject(stand.FileText());
  const std::string name = ProgramPath(stand.folder.Path("written.tvk"));
  for (auto _ : state) {
    const TRef<TSLStorageObject> target = CurrentStorageManager().CreateObject(name);
    target->SetData(file.Get());
    target->Write();
  }
  SetParameters(state);
}

void BM_Import(benchmark::State& state) {
  Stand stand(static_cast<int32_t>(state.range(0)));
  stand.Run(&TConfigurationTransfer::StartExportAll);
  for (auto _ : state) stand.Run(&TConfigurationTransfer::StartImportAll);
  if (stand.transfer->Aborted() || stand.transfer->DataItems().size() != kDirectories)
    state.SkipWithError("the import was refused");
  SetParameters(state);
}

void BM_DecodeFile(benchmark::State& state) {
  Stand stand(static_cast<int32_t>(state.range(0)));
  stand.Run(&TConfigurationTransfer::StartExportAll);
  const std::string text = stand.FileText();
  for (auto _ : state) benchmark::DoNotOptimize(CurrentStorageManager().StringToObject(text).Get());
  SetParameters(state);
}

BENCHMARK(BM_EncodeFile)
    ->ArgsProduct({bench::FullCases({1'000, 10'000})})
    ->MinTime(bench::FullMinTime(1))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFile)
    ->ArgsProduct({bench::FullCases({1'000, 10'000})})
    ->MinTime(bench::FullMinTime(1))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)
    ->ArgsProduct({bench::FullCases({1'000, 10'000})})
    ->MinTime(bench::FullMinTime(1))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeFile)
    ->ArgsProduct({bench::FullCases({1'000, 10'000})})
    ->MinTime(bench::FullMinTime(1))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)
    ->ArgsProduct({bench::FullCases({1'000, 10'000})})
    ->MinTime(bench::FullMinTime(1))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tav
