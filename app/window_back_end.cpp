#include "app/window_back_end.h"

#include <dlfcn.h>

#include "runtime/exception.h"
#include "script/paths/program_path.h"

namespace tav {

std::unique_ptr<TEventSource> LoadWindowBackEnd(TApplication& application,
                                                const std::string& program_folder) {
  using TCreate = TEventSource* (*)(TApplication&);
  const std::string module = LinuxPath(program_folder + "tavcmdr_qt.so");
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* create = handle ? dlsym(handle, "TavCreateWindowBackEnd") : nullptr;
  if (!create) throw Exception("The window back end could not be loaded: " + std::string(dlerror()));
  return std::unique_ptr<TEventSource>(reinterpret_cast<TCreate>(create)(application));
}

}  // namespace tav
