// Fuzz target: any bytes as the script text of the program settings. Every profile under
// "Devices\Profiles" opens a device whose services, named by their settings profiles, are
// started, switched offline, stopped and freed; a service's configuration may ask for any status
// by "Status". Each dictionary of the settings' "Modules" is loaded by the unit service. Every
// failure must be a program exception, and no run may go on for ever.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "data/units/unit_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "runtime/exception.h"
#include "runtime/tasks/kx_scheduler.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"
#include "tests/fuzz/stepping.h"
#include "tests/fuzz/try.h"
#include "tests/script/script_text_support.h"
#include "tests/slfmt/break_cycles.h"

namespace {

using namespace tav;

using fuzz::Try;
using test::DecodeText;

// Starts in one step with the status its configuration's "Status" names (Started without one).
class TStatusService : public TDeviceService {
 public:
  using TDeviceService::TDeviceService;
  void Startup(bool&) override {
    const int64_t status =
        Config().Exists("Status") ? Config().GetInteger("Status") : int64_t{ssStarted};
    SetServiceStatus(static_cast<TServiceStatus>(status & 0xFF));
  }
  void ShutDown(bool&) override { SetServiceStatus(ssStopped); }
  void Kill() override { SetServiceStatus(ssStopped); }
};

// Steps the scheduler a bounded number of times: a start or stop takes at most a few passes.
void RunDevice(TDeviceManager& manager, TKxScheduler& scheduler, const std::string& profile) {
  TDevice* device = nullptr;
  Try([&] { device = &manager.CreateDevice("BOX1", profile); });
  if (!device) return;
  Try([&] { device->CreateServices(); });
  device->SetDeviceVar("UserName", "SERVICE");
  device->SetDeviceVar("Password", "secret");
  Try([&] { manager.ChangeDeviceName("BOX1", "Drive"); });
  for (int32_t i = 0; i < device->GetServiceCount(); ++i) {
    auto* units = dynamic_cast<TUnitService*>(&device->GetServiceAtIndex(i));
    const TSLDictionary& settings = manager.Settings().Root();
    if (!units || !settings.Exists("Modules") || !Is<TSLArray>(settings.GetObjWithName("Modules")))
      continue;
    const auto& modules = As<TSLArray>(settings.GetObjWithName("Modules"));
    for (int32_t m = 0; m < modules.GetCount(); ++m) {
      if (Is<TSLDictionary>(modules.GetObjAtIndex(m))) {
        Try([&] { units->LoadUnits(As<TSLDictionary>(modules.GetObjAtIndex(m))); });
      }
    }
    for (int32_t uuid = 0; uuid < 8; ++uuid) units->GetUnit(uuid);
  }
  device->StartupServices(nullptr);
  fuzz::RunReady(scheduler, 2000);
  Try([&] { device->ChangeToOffline(true, nullptr); });
  fuzz::RunReady(scheduler, 2000);
  Try([&] { device->ShutDownServices(nullptr); });
  fuzz::RunReady(scheduler, 2000);
  device->GetDisplayName();
  manager.DestroyDevice(*device);
  fuzz::RunReady(scheduler, 2000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TRef<TSLObject> value;
  try {
    value = DecodeText(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const Exception&) {
    return 0;
  }
  if (Is<TSLDictionary>(value.Get())) {
    TKxScheduler scheduler;
    MainScheduler = &scheduler;
    {
      const auto& source = As<TSLDictionary>(value.Get());
      TProgramRegistry settings;
      for (int32_t i = 0; i < source.GetCount(); ++i) {
        settings.Root().AddObject(source.NameAt(i), source.GetObjAtIndex(i));
      }
      TDeviceManager manager(settings);
      manager.RegisterDeviceService("UnitService", ServiceClassOf<TUnitService>());
      manager.RegisterDeviceService("StatusService", ServiceClassOf<TStatusService>());
      Try([&] {
        const TSLDictionary& profiles = settings.GetDirKey("Devices\\Profiles");
        for (int32_t i = 0; i < profiles.GetCount(); ++i) {
          RunDevice(manager, scheduler, profiles.NameAt(i));
        }
      });
      fuzz::RunReady(scheduler, 2000);
    }
    MainScheduler = nullptr;
  }
  test::BreakCycles(value.Get());
  return 0;
}
