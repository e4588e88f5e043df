#include "scripting/services/module_service_script_object.h"

#include <array>
#include <memory>
#include <string>

#include "data/config/configuration_transfer.h"
#include "data/modules/module_service.h"
#include "device/devices/device_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/native/context_interface_implementation.h"
#include "script/tasks/script_task_manager.h"

namespace tav {

namespace {

using TObject = TModuleServiceScriptObject;

constexpr std::array<TScriptMethod<TObject>, 1> kMethods = {{
    {"LoadTVKFile", &TObject::LoadTVKFile},
}};

// Why the load failed: the items not written only counted, as the import's message box has named
// each with its reason, so that a run without windows prints the list once.
std::string LoadFailure(const TConfigurationTransfer& done) {
  const size_t unwritten = done.UnwrittenItemCount();
  if (unwritten == 0) return done.ImportFailure();
  return unwritten == 1 ? std::string("1 item could not be written")
                        : Format("%d items could not be written", static_cast<int>(unwritten));
}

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
  const std::string not_loaded =
      Format("ModuleService.LoadTVKFile: '%s' is not loaded into %s: ", file, device);
  // A running export writes the file it was given at its end: nothing starts.
  if (transfer.Busy()) throw Exception(not_loaded + "a configuration is being loaded or saved");
  transfer.ConfigFileName = file;
  // The script goes on at once; the run waits for the load and learns how it ended.
  if (ScriptTaskManager) {
    transfer.OnDone = [work = std::make_shared<TScriptWork>(*ScriptTaskManager,
                                                            not_loaded + "the load was broken off"),
                       not_loaded](TConfigurationTransfer& done) {
      work->End(done.ImportFailure().empty() ? "" : not_loaded + LoadFailure(done));
    };
  }
  transfer.StartImportAll();
}

}  // namespace tav
