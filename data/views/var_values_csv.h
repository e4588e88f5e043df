#pragma once

#include <string>
#include <vector>

namespace tav {

// One row of the watch window's value export.
struct TVarValuesRow {
  std::string Name;
  int32_t DeviceUPID = -1;  // -1: a memory variable
  std::string Value;        // empty when not valid
  std::string Raw;
};

// A field of the export: as it is, or in double quotes with its quotes doubled when it holds ";",
// a quote or a line break, which would break the rows.
std::string CsvField(const std::string& text);

// "Caption;UPID;Value;RAWData" and a line per row, each ended by CR LF, written to a temporary
// file that then replaces file_name; a failure leaves the old file and raises "The file '<name>'
// cannot be written: <the system's reason>".
void SaveVarValuesCsv(const std::string& file_name, const std::vector<TVarValuesRow>& rows);

}  // namespace tav
