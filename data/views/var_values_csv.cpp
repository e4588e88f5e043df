/*
 * Writes watch values as semicolon-separated text. SaveVarValuesCsv passes the text columns
 * through CsvField, writes the numeric UPID directly, and renames the finished temporary file over
 * the target.
 */
#include "data/views/var_values_csv.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "runtime/exception.h"
#include "runtime/temporary_name.h"
#include "runtime/text/format.h"

namespace tav {

// For example, a;"b" becomes "a;""b""", while plain text returns unchanged.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

void SaveVarValuesCsv(const std::string& file_name, const std::vector<TVarValuesRow>& rows) {
  auto fail = [&file_name](const std::string& temporary) {
    // The reason is taken before std::remove, which may overwrite errno.
    const std::string reason = std::strerror(errno);
    std::remove(temporary.c_str());
    throw Exception(Format("The file '%s' cannot be written: %s", file_name, reason));
  };
  const std::string temporary = TemporaryNameFor(file_name);
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) fail(temporary);
    file << "Caption;UPID;Value;RAWData\r\n";
    for (const TVarValuesRow& row : rows) {
      file << CsvField(row.Name) << ';' << row.DeviceUPID << ';' << CsvField(row.Value) << ';'
           << CsvField(row.Raw) << "\r\n";
    }
    // Flushing brings out errors of buffered output while they can still prevent the rename.
    file.flush();
    if (!file) fail(temporary);
  }
  if (std::rename(temporary.c_str(), file_name.c_str()) != 0) fail(temporary);
}

}  // namespace tav
