/*
 * Wraps dlopen, dlsym and dlclose around one handle, which is null after a failed load, so that
 * lookup and destruction test it first.
 */
#include "scripting/dynamic_library.h"

#include <dlfcn.h>

#include "script/paths/program_path.h"

namespace tav {

TDynamicLibrary::TDynamicLibrary(const std::string& path)
    : handle_(dlopen(LinuxPath(path).c_str(), RTLD_NOW | RTLD_LOCAL)) {}

TDynamicLibrary::~TDynamicLibrary() {
  if (handle_) dlclose(handle_);
}

void* TDynamicLibrary::Symbol(const char* name) const {
  return handle_ ? dlsym(handle_, name) : nullptr;
}

}  // namespace tav
