/*
 * Converts between setpoint text files and a curve's values. Reading splits the stream into lines
 * and has the unit convert each one at once, so a bad line ends the read and no partial list is
 * returned. Writing collects the curve's own value strings and saves them together.
 */
#include "curves/data/setpoint_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "curves/data/curve.h"
#include "data/units/device_unit.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/paths/program_path.h"
#include "ui/strings.h"

namespace tav {

namespace {
void AddSetpoint(std::vector<int64_t>& setpoints, const std::string& line,
                 const TDeviceUnit& unit, TUnitSystem system) {
  if (setpoints.size() == kMaxSetpoints) {
    throw Exception("The list you want to import has more than 16001 setpoints!");
  }
  setpoints.push_back(unit.TextToRaw(line, system));
}
}  // namespace

std::vector<int64_t> ReadSetpoints(std::istream& text, const TDeviceUnit& unit,
                                   TUnitSystem system) {
  std::vector<int64_t> setpoints;
  std::string line;
  bool after_cr = false;
  for (auto at = std::istreambuf_iterator<char>(text); at != std::istreambuf_iterator<char>();
       ++at) {
    const char c = *at;
    // This LF belongs to the CR that already ended the line. Clearing the flag lets a further LF
    // count: "5\r\n\n" is a "5" and an empty line.
    if (c == '\n' && after_cr) {
      after_cr = false;
      continue;
    }
    after_cr = c == '\r';
    if (c == '\r' || c == '\n') {
      AddSetpoint(setpoints, line, unit, system);
      line.clear();
    } else {
      line += c;
    }
  }
  // Text after the last line end is still a line; "5\r\n" leaves nothing here.
  if (!line.empty()) AddSetpoint(setpoints, line, unit, system);
  return setpoints;
}

std::vector<int64_t> ReadSetpointFile(const std::string& file_name, const TDeviceUnit& unit,
                                      TUnitSystem system) {
  // Binary mode passes CR and LF on unchanged, as the reader sorts out line ends itself.
  std::ifstream file(LinuxPath(file_name), std::ios::binary);
  if (!file) {
    throw Exception(Format("Cannot open file \"%s\". %s", file_name, std::strerror(errno)));
  }
  return ReadSetpoints(file, unit, system);
}

void WriteSetpointFile(const std::string& file_name, const TCurve& curve, TUnitSystem system) {
  TStrings lines;
  for (int32_t index = 0; index < curve.GetNoOfSetPoints(); ++index) {
    lines.Add(curve.GetDataString(index, system));
  }
  lines.SaveToFile(LinuxPath(file_name));
}

}  // namespace tav
