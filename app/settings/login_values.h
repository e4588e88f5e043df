#pragma once

#include <cstdint>
#include <string>

namespace tav {

// What the login dialog keeps between runs (the view settings' "LoginConfig"), with the values
// of a missing key.
struct TLoginValues {
  int64_t DevMACID = 0;
  std::string PortName = "COM1";
  std::string UserName = "USER";
  int64_t IPAddress = 0;
  bool ShowObjectInspector = true;
};

}  // namespace tav
