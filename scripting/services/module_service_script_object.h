#pragma once

#include <span>

#include "scripting/native/script_class_of.h"

namespace tav {

class TDeviceManager;

// The native object of "ModuleService": loads a configuration file into a device, every item
// of it, as the module service's import without the selection dialog.
class TModuleServiceScriptObject {
 public:
  explicit TModuleServiceScriptObject(const TScriptSystemSource& system);

  static std::span<const TScriptMethod<TModuleServiceScriptObject>> Methods();

  // Device name, file name. Returns at once; the load runs on the service, and the script task
  // manager holds it as a work of the script until it has ended. While the service loads or
  // saves, it raises and nothing changes: the running operation keeps its file.
  void LoadTVKFile(TContextInterfaceImplementation& context);

 private:
  TDeviceManager& devices_;
};

using TModuleServiceScriptClass = TScriptClassOf<TModuleServiceScriptObject>;

}  // namespace tav
