#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "data/units/unit_system.h"

namespace tav {

class TCurve;
class TDeviceUnit;

// The most setpoints a curve holds.
inline constexpr int32_t kMaxSetpoints = 16001;

// Setpoint files: one setpoint a line and nothing else, each the value of the curve's Y unit in
// a unit system as decimal text, "." the decimal separator. Lines end with CR LF when written;
// a reader takes CR, LF and CR LF as line ends, where a last line end adds no line.

// The raw values of the lines, each read as a number of the unit system. A line that is no
// number (an empty one among them) raises the conversion's error; more than 16001 lines raise
// "The list you want to import has more than 16001 setpoints!".
std::vector<int64_t> ReadSetpoints(std::istream& text, const TDeviceUnit& unit,
                                   TUnitSystem system);
// ReadSetpoints of the file of a program path; a file that cannot be opened raises.
std::vector<int64_t> ReadSetpointFile(const std::string& file_name, const TDeviceUnit& unit,
                                      TUnitSystem system);
// Writes the curve's setpoints in the unit system into the file of a program path, replacing it
// as a whole.
void WriteSetpointFile(const std::string& file_name, const TCurve& curve, TUnitSystem system);

}  // namespace tav
