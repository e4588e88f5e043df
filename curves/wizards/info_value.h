#pragma once

#include <cstdint>
#include <string>

namespace tav {

// A value that a setpoint generator derives from its parameters and reports; an SI value of its
// unit.
struct TInfoValue {
  std::string Name;
  std::string Caption;
  int32_t ParUUID = 0;
  double Value = 0;  // from the last successful check
};

}  // namespace tav
