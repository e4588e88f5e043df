/*
 * Resolves a port name to a device path: a path set for the name wins, and without one the path is
 * computed from the number in the name. Setting and lookup both upper-case the name, so "com3" and
 * "COM3" share one entry, and both use the map only under paths_lock.
 */
#include "comm/ports/serial_device_paths.h"

#include <cctype>
#include <map>
#include <mutex>

#include "runtime/text/format.h"

namespace tav {

namespace {

std::mutex paths_lock;

std::map<std::string, std::string>& Paths() {
  static std::map<std::string, std::string> paths;
  return paths;
}

// "COMn" with n from 1 to 999 gives n, anything else 0.
int ComNumber(const std::string& name) {
  // At most three digits follow "COM", so the number cannot overflow. Refusing a leading '0'
  // leaves one spelling for each number: "COM07" gives 0.
  if (name.size() < 4 || name.size() > 6 || name.compare(0, 3, "COM") != 0 || name[3] == '0') {
    return 0;
  }
  int number = 0;
  for (size_t i = 3; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
    number = number * 10 + (name[i] - '0');
  }
  return number;
}

}  // namespace

std::string SerialDevicePath(const std::string& port_name) {
  const std::string name = UpperCase(port_name);
  {
    std::lock_guard guard(paths_lock);
    auto found = Paths().find(name);
    if (found != Paths().end()) return found->second;
  }
  const int number = ComNumber(name);
  return number > 0 ? "/dev/ttyS" + std::to_string(number - 1) : std::string();
}

void SetSerialDevicePath(const std::string& port_name, const std::string& path) {
  std::lock_guard guard(paths_lock);
  if (path.empty()) {
    Paths().erase(UpperCase(port_name));
  } else {
    Paths()[UpperCase(port_name)] = path;
  }
}

}  // namespace tav
