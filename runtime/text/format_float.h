#pragma once

#include <string>

namespace tav {

// A real in a number picture: "0" a digit always shown, "#" a digit shown when it counts, "." the
// decimal point, "," (in the integer part) thousands separated by ",", "E+0" or "E-0" an exponent
// (with "+" its sign always shown); text in quotes and other characters stand as they are. Up to
// three sections split by ";" format positive, negative (without its sign) and zero values.
// "NAN", "INF" and "-INF" as such.
std::string FormatFloat(const std::string& picture, double value);

}  // namespace tav
