/*
 * Both accessors pass their index through one check, which puts the calling operation's name in
 * its error.
 */
#include "data/variables/variable_client.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

int32_t TVariableClient::GetColumnWidth(int32_t index) const {
  return column_widths_[CheckedIndex(index, "GetColumnWidth")];
}

void TVariableClient::SetColumnWidth(int32_t index, int32_t width) {
  column_widths_[CheckedIndex(index, "SetColumnWidth")] = width;
}

size_t TVariableClient::CheckedIndex(int32_t index, const char* operation) const {
  if (index < 0 || index >= kColumnCount) {
    throw Exception(Format("TVariableClient.%s: index %d out of range", operation, index));
  }
  // The cast comes after the range check, since -1 as size_t would become the largest index.
  return static_cast<size_t>(index);
}

}  // namespace tav
