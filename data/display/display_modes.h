#pragma once

#include <string>

namespace tav {

// How every window shows values, which the start-up takes from the view settings and the user
// changes: UPIDs and raw data as "HEX" or "DEC", which the parameters read, and whether the
// parameter lists show only the relevant parameters ("Enabled" or "Disabled"). GUI thread only.
struct TDisplayModes {
  std::string UPIDDispMode = "HEX";
  std::string RawDataDispMode = "HEX";
  std::string RelParFilterMode = "Disabled";
};

extern TDisplayModes DisplayModes;

}  // namespace tav
