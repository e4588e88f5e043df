#pragma once

#include <array>
#include <string>

namespace tav {

// The edition controller's names of its states, warnings and errors, by number.
extern const std::array<std::string, 16> ZebStateNames;    // "state0" to "state15"
extern const std::array<std::string, 16> ZebWarningNames;  // "Warn0" to "Warn15"
extern const std::array<std::string, 97> ZebErrorNames;    // "RESERVED_ERR" where none is

}  // namespace tav
