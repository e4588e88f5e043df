#pragma once

#include <cstdint>
#include <string>

namespace tav {

// A parameter of a setpoint generator as its definition gives it; values are SI values of its
// unit.
struct TWizardPar {
  std::string Name;
  std::string Caption;
  int32_t ParUUID = 0;
  double Value = 0;  // read by the last successful check
  double DefaultValue = 0;
  double MinValue = 0;
  double MaxValue = 0;
};

}  // namespace tav
