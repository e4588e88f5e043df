#pragma once

#include <string>

namespace tav {

// Where the port names "COM1", "COM2", ... lead on this machine. A setting maps a name to a device
// path; without one "COMn" is /dev/ttyS(n-1). Any other name leads nowhere (empty path).
std::string SerialDevicePath(const std::string& port_name);
// An empty path removes the setting.
void SetSerialDevicePath(const std::string& port_name, const std::string& path);

}  // namespace tav
