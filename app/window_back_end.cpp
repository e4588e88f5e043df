#include "app/window_back_end.h"

#include <dlfcn.h>

#include <thread>

#include "runtime/exception.h"
#include "script/paths/program_path.h"

namespace tav {

namespace {
// Qt reads the system's font configuration through fontconfig at the first text it measures,
// which takes about half as long as loading Qt itself. A thread reads it while Qt loads;
// fontconfig keeps it for the process. Without fontconfig there is nothing to read ahead.
std::jthread ReadFontConfiguration() {
  void* fontconfig = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
  void* init = fontconfig ? dlsym(fontconfig, "FcInit") : nullptr;
  if (!init) return {};
  return std::jthread(reinterpret_cast<int (*)()>(init));
}
}  // namespace

std::unique_ptr<TEventSource> LoadWindowBackEnd(TApplication& application,
                                                const std::string& program_folder) {
  using TCreate = TEventSource* (*)(TApplication&);
  std::jthread font_configuration = ReadFontConfiguration();
  const std::string module = LinuxPath(program_folder + "tavcmdr_qt.so");
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* create = handle ? dlsym(handle, "TavCreateWindowBackEnd") : nullptr;
  if (!create) throw Exception("The window back end could not be loaded: " + std::string(dlerror()));
  // Read once: Qt's own first read finds it done.
  if (font_configuration.joinable()) font_configuration.join();
  return std::unique_ptr<TEventSource>(reinterpret_cast<TCreate>(create)(application));
}

}  // namespace tav
