#pragma once

#include <string>

namespace tav {

// How a device unit shows in one unit system: scaled = raw × Scale + Offset, with Caption.
struct TUnitInfo {
  std::string Caption;
  double Offset = 0;
  double Scale = 1;
};

}  // namespace tav
