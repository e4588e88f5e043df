#pragma once

#include <cstdint>
#include <span>

namespace tav {

class TSLNamedCollection;

// A list window's layout from settings' "DisplayInfo", when there is one: "ShowDetails" and the
// "Width" of each entry of "WidthsArray", from the first column on; entries beyond the columns
// are ignored.
void LoadDisplayInfo(const TSLNamedCollection& settings, bool& show_details,
                     std::span<int32_t> column_widths);

// Raises "<class_name>.GetColumnWidth: index <index> out of range" outside the columns.
int32_t ColumnWidthAt(std::span<const int32_t> column_widths, int32_t index,
                      const char* class_name);

}  // namespace tav
