#include "runtime/temporary_name.h"

#include <unistd.h>

#include <atomic>

namespace tav {

std::string TemporaryNameFor(const std::string& file_name) {
  static std::atomic<unsigned> calls{0};
  return file_name + "." + std::to_string(getpid()) + "." + std::to_string(calls++) + ".tmp";
}

}  // namespace tav
