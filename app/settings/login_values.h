#pragma once

#include <cstdint>
#include <string>

namespace tav {

// What the login dialog and the Ethernet scan's interface choice keep between runs (the view
// settings' "LoginConfig"), with the values of a missing key.
struct TLoginValues {
  int64_t DevMACID = 0;
  std::string PortName = "COM1";
  std::string UserName = "USER";
  int64_t IPAddress = 0;
  bool ShowObjectInspector = true;
  std::string InterfaceName;
  int64_t GroupSelEnabled = 0;
  int64_t GroupNumber = 0;
};

}  // namespace tav
