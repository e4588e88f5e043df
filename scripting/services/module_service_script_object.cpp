#include "scripting/services/module_service_script_object.h"

#include <array>
#include <string>

#include "data/config/configuration_transfer.h"
#include "data/modules/module_service.h"
#include "device/devices/device_manager.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/native/context_interface_implementation.h"

namespace tav {

namespace {

using TObject = TModuleServiceScriptObject;

constexpr std::array<TScriptMethod<TObject>, 1> kMethods = {{
    {"LoadTVKFile", &TObject::LoadTVKFile},
}};

}  // namespace

TModuleServiceScriptObject::TModuleServiceScriptObject(const TScriptSystemSource& system)
    : devices_(RequireScriptSystem(system).DeviceManager()) {}

std::span<const TScriptMethod<TObject>> TModuleServiceScriptObject::Methods() { return kMethods; }

void TModuleServiceScriptObject::LoadTVKFile(TContextInterfaceImplementation& context) {
  const std::string file = context.PopString();
  const std::string device = context.PopString();
  auto* service =
      dynamic_cast<TModuleService*>(&devices_.GetDeviceService(device, "ModuleService"));
  if (!service) {
    throw Exception(
        Format("ModuleService.LoadTVKFile: device '%s' has no module service", device));
  }
  TConfigurationTransfer& transfer = service->Configuration();
  // A running export writes the file it was given at its end: nothing starts, and the log says so.
  if (transfer.Busy()) {
    DebugWarning(Format("ModuleService.LoadTVKFile: '%s' is not loaded, device '%s' is busy with a "
                        "configuration",
                        file, device));
    return;
  }
  transfer.ConfigFileName = file;
  transfer.StartImportAll();
}

}  // namespace tav
