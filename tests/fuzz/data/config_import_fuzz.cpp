// Fuzz target: any bytes as a configuration file imported into an offline drive whose tree has
// integer, text and radio parameters in two top directories and the parameters the file's
// "Info" names, and whose curve service takes the file's "Curves" items. The input's length
// chooses the user level and whether the selection dialog comes (it answers at once). The import
// must end, its failures being messages, and leave the tree holding together, the curve lists
// whole and the transfer idle.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "curves/data/curve.h"
#include "curves/service/curve_data_interface.h"
#include "curves/service/curve_service.h"
#include "curves/types/curve_manager.h"
#include "data/config/configuration_transfer.h"
#include "data/config/parameter_data_interface.h"
#include "device/config/data_interface_registry.h"
#include "device/config/imp_warn_form.h"
#include "runtime/tasks/kx_scheduler.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/data/parameters/parameter_world.h"
#include "tests/script/script_text_support.h"
#include "tests/slfmt/break_cycles.h"
#include "ui/application.h"

namespace {

using namespace tav;

constexpr const char* kModule = R"(
[D /Units [A [D /UUID 1 /UnitName 'Position' /SICaption 'm' /SIOffset 0.0 /SIScale 1.0E-6
    /MetricCaption 'mm' /MetricOffset 0.0 /MetricScale 0.001 /ImperialCaption 'in'
    /ImperialOffset 0.0 /ImperialScale 3.937007874015748E-5]]
  /ParameterArray [A
    [R [D:Directory /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0
        /UseVFlag ''] [A 100 65548 1 'Info' 15 0 '']]
    [R [D:UInt16 /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0
        /UseVFlag '' /UUID 0 /DefValue 0 /MinValue 0 /MaxValue 0 /AdditionalFunction '']
      [A 1 1 2 'Controller version' 15 5 '' 0 258 0 65535 '']]
    [R @UInt16 [A 8 8 2 'Controller type' 15 5 '' 0 77 0 65535 '']]
    [R [D:String /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0
        /UseVFlag '' /DefValue '' /MaxSize 0] [A 1060 1060 2 'Firmware release' 15 15 '' 'R 1' 16]]
    [R @String [A 3264 3264 2 'User password' 15 15 '' 'a' 16]]
    [R @String [A 3269 3269 2 'Service password' 15 15 '' 'b' 16]]
    [R @Directory [A 200 65537 1 'Motion' 15 0 '']]
    [R @UInt16 [A 1234 1234 2 'Max speed' 15 15 '' 1 1000 10 60000 '']]
    [R @UInt16 [A 1236 1236 2 'Limit' 15 5 '' 1 7 0 65535 '']]
    [R @String [A 1245 1245 2 'Label' 15 15 '' 'none' 8]]
    [R [D:RadioDir16 /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0
        /UseVFlag '' /DefValue 0] [A 1310 1310 2 'Direction' 15 15 '' 0]]
    [R [D:RadioChild /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0
        /UseVFlag '' /SetVFlag [A] /ChildValue 0] [A 1311 65541 3 'Forward' 15 0 '' [A] 0]]
    [R @RadioChild [A 1312 65542 3 'Backward' 15 0 '' [A] 1]]
    [R @UInt16 [A 1250 1250 2 'Watched' 15 15 '' 0 1234 0 65535 'UPID']]
    [R @Directory [A 30 65546 1 'Service' 15 0 '']]
    [R @UInt16 [A 1400 1400 2 'Current limit' 15 15 '' 0 500 0 1000 '']]
    [R @UInt16 [A 70000 1401 2 'Extended' 15 15 '' 0 3 0 65535 '']]]]
)";

class Host final : public TConfigurationHost {
 public:
  explicit Host(TDevice& device) : device_(device) {}
  TDevice& Device() const override { return device_; }
  std::vector<TModuleTree> ModuleTrees() const override { return {{1, "Config_T1_V1"}}; }
  void NotifyCurrentClient() override {}

 private:
  TDevice& device_;
};

// The process-wide rest: the application, whose per-user data folder (where the import log goes)
// is the storage manager's folder of its own, the import log and the curve manager that knows
// the curve version.
struct Stand {
  Stand() {
    std::filesystem::create_directories(folder);
    application.SetDataFolder(ProgramPath(folder.string() + "/"));
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    CreateStorageManager(ProgramPath(folder.string() + "/"));
    ImpWarnForm = new TImpWarnForm(nullptr);
    std::ofstream(folder / "CurveInfo.stx") << "[D /ActualVersion 3]";
    CurveManager = new TCurveManager;
    CurveManager->LoadCurveInfo(ProgramPath((folder / "CurveInfo.stx").string()));
    curve_config->SetString("Caption", "Curves");
    curve_config->SetBoolean("Visible", true);
  }
  static std::filesystem::path Folder() {
    return std::filesystem::temp_directory_path() /
           ("config_import_fuzz_" + std::to_string(getpid()));
  }
  std::filesystem::path folder = Folder();
  TApplication application;
  TRef<TSLObject> module = test::DecodeText(kModule);
  TRef<TSLDictionary> curve_config = MakeRef<TSLDictionary>();
};

// Every curve of a list is there and its download-list curves count as downloaded only after a
// download, which an offline import never starts.
bool CurveListsWhole(const TCurveService& curves) {
  for (int32_t i = 0; i < curves.GetHelpCurveCount(); ++i) {
    if (!curves.GetHelpCurve(i)) return false;
  }
  for (int32_t i = 0; i < curves.GetDownloadCurveCount(); ++i) {
    const TCurve* curve = curves.GetDownloadCurve(i);
    if (!curve || curve->GetDownloaded()) return false;
  }
  return curves.IsIdle();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test::ParameterWorld& world =
      *new test::ParameterWorld([](const std::string& text) { return test::DecodeText(text); });
  static Stand& stand = *new Stand;
  const std::string file = (stand.folder / "input.tvk").string();
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  static const char* const kUsers[] = {"GUEST", "USER", "SERVICE", "DEVELOPER"};
  TDevice& device = world.OpenDrive(kUsers[size % 4]);
  TParameterService& service = test::ParameterWorld::Parameters(device);
  service.LoadModule("Config_T1_V1", As<TSLDictionary>(stand.module.Get()));
  service.IterateAll([](TParameter& node, bool&) { node.SetDefault(usSI); });
  {
    Host host(device);
    TDataInterfaceRegistry registry("TModuleService");
    TParameterDataInterface parameters(service);
    registry.RegisterDataInterface(parameters);
    TCurveService curves(device, *stand.curve_config);
    registry.RegisterDataInterface(curves.DataInterface());
    TConfigurationTransfer transfer(host, registry);
    transfer.ConfigFileName = ProgramPath(file);
    bool done = false;
    transfer.OnDone = [&done](TConfigurationTransfer&) { done = true; };
    if (size % 8 < 4) {
      transfer.StartImportAll();
    } else {
      transfer.StartImport();
    }
    for (int step = 0; step < 100000 && !done; ++step) MainScheduler->RunStep();
    if (!done || transfer.Mode() != TConfigurationTransfer::cmIdle) __builtin_trap();
    if (!CurveListsWhole(curves)) __builtin_trap();
  }
  service.IterateAll([&service](TParameter& node, bool&) {
    if (service.GetParameter(node.UPID()) != &node) __builtin_trap();
  });
  world.CloseDrive(device);
  return 0;
}
