// Fuzz target: any bytes as an offline drive's configuration file and one module description.
// The bytes before the first zero byte are the ".tvk" file, those after it the description file
// "Fuzz_T1_V1.IN2" of the program folder's "Firmware", beside a known "OsTr_T1_V1.IN2". An
// offline drive with the module, connection, status, unit and parameter services opens the file:
// its module service reads the trees, finds and loads their files and their instance settings,
// its parameter service loads the trees and gives every node its default. The start must end,
// in Started or Error, whatever the files hold, and the drive must close.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "comm/client/vesk_client.h"
#include "comm/patterns/register_vesk_patterns.h"
#include "data/modules/module_service.h"
#include "data/parameters/parameter_manager.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/register_parameter_classes.h"
#include "data/units/unit_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/status/status_service.h"
#include "device/vesk/basic_vesk_service.h"
#include "runtime/messages/kx_buffer_segment_pool.h"
#include "runtime/messages/kx_message_dispatcher.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/tasks/kx_scheduler.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/program_registry.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "script/tasks/script_task_factory.h"
#include "script/tasks/script_task_manager.h"

namespace {

using namespace tav;

const char kSettings[] = R"([D /Devices [D /Profiles [D /Fuzz [D /DeviceType 'Offline' /Services [A
  [D /Name 'ModuleService' /Profile 'Services\Module'] [D /Name 'VeskService' /Profile 'Services\Vesk']
  [D /Name 'StatusService' /Profile 'Services\Status'] [D /Name 'UnitService' /Profile 'Services\Units']
  [D /Name 'ParameterService' /Profile 'Services\Parameters']]]]]
  /Services [D /Module [D /Name 'ModuleService'] /Vesk [D /Name 'VeskService']
    /Status [D /Name 'StatusService'] /Units [D /Name 'UnitService']
    /Parameters [D /Name 'ParameterService']]])";

const char kKnownModule[] = R"([D /ModuleInfo [D /BaseName 'OsTr' /TreeLevel 1]
  /InstanceInfoDict [D /NumberOfSampling 100 /MCDataFile 'a.mcd' /Document_1 'a.pdf']
  /ParameterArray [A
    [R [D:Directory /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0
      /UseVFlag ''] [A 100 65536 1 'Top' 15 0 '']]
    [R [D:UInt16 /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0
      /UseVFlag '' /UUID 0 /DefValue 0 /MinValue 0 /MaxValue 0] [A 1234 1234 2 'Speed' 15 15 ''
      0 5 0 100]]
    [R [D:String /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0
      /UseVFlag '' /DefValue '' /MaxSize 0] [A 1000 1000 2 'Name' 15 15 '' 'Drive' 16]]]])";

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Made once and never freed, as its objects outlive the thread-local pools at exit.
class ConfigurationWorld {
 public:
  ConfigurationWorld() {
    char folder[] = "/tmp/configuration_fuzz_XXXXXX";
    folder_ = mkdtemp(folder);
    std::filesystem::create_directories(folder_ + "/Firmware");
    WriteFile(folder_ + "/Firmware/OsTr_T1_V1.IN2", kKnownModule);
    KxCreateBufferSegmentPool();
    KxCreateMessagePool();
    KxCreateMessageDispatcher();
    MainScheduler = &scheduler_;
    CreateStorageManager(ProgramPath(folder_ + "/"));
    StorageManager->SetScriptTaskFactory(std::make_unique<TScriptTaskFactory>());
    ScriptTaskManager = &script_tasks_;
    RegisterVeskPatterns(client_);
    VeskClient = &client_;
    RegisterParameterClasses(parameters_);
    ParameterManager = &parameters_;
    const TRef<TSLObject> settings = StorageManager->StringToObject(kSettings);
    const auto& root = As<TSLDictionary>(settings.Get());
    settings_.Root().AddObject("Devices", root.GetObjWithName("Devices"));
    settings_.Root().AddObject("Services", root.GetObjWithName("Services"));
    devices_ = std::make_unique<TDeviceManager>(settings_);
    devices_->RegisterDeviceService("ModuleService", ServiceClassOf<TModuleService>());
    devices_->RegisterDeviceService("VeskService", ServiceClassOf<TBasicVeskService>());
    devices_->RegisterDeviceService("StatusService", ServiceClassOf<TStatusService>());
    devices_->RegisterDeviceService("UnitService", ServiceClassOf<TUnitService>());
    devices_->RegisterDeviceService("ParameterService", ServiceClassOf<TParameterService>());
  }

  void Open(const std::string& configuration, const std::string& module) {
    WriteFile(folder_ + "/drive.tvk", configuration);
    WriteFile(folder_ + "/Firmware/Fuzz_T1_V1.IN2", module);
    TDevice& device = devices_->CreateDevice("FUZZ", "Fuzz");
    device.SetDeviceVar("ConfigFile", ProgramPath(folder_ + "/drive.tvk"));
    device.CreateServices();
    bool ended = false;
    device.StartupServices([&ended](TDevice&) { ended = true; });
    Run(ended);
    if (!ended) __builtin_trap();  // a start that never ends
    if (device.State() == dsStarted || device.State() == dsError) {
      bool stopped = false;
      device.ShutDownServices([&stopped](TDevice&) { stopped = true; });
      Run(stopped);
    }
    devices_->DestroyDevice(device);
  }

 private:
  void Run(const bool& ended) {
    for (int steps = 0; !ended && scheduler_.ReadyCount() > 0 && steps < 100000; ++steps) {
      scheduler_.RunStep();
    }
  }

  std::string folder_;
  TKxScheduler scheduler_;
  TScriptTaskManager script_tasks_;
  TVeskClient client_;
  TParameterManager parameters_;
  TProgramRegistry settings_;
  std::unique_ptr<TDeviceManager> devices_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ConfigurationWorld& world = *new ConfigurationWorld;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  world.Open(input.substr(0, split),
             split == std::string::npos ? std::string() : input.substr(split + 1));
  return 0;
}
