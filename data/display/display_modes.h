#pragma once

#include <string>

namespace tav {

// How the windows show UPIDs and raw data, "HEX" or "DEC": the start-up takes both from the view
// settings, the user changes them, the parameters read them. GUI thread only.
struct TDisplayModes {
  std::string UPIDDispMode = "HEX";
  std::string RawDataDispMode = "HEX";
};

extern TDisplayModes DisplayModes;

}  // namespace tav
