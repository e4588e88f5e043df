/*
 * Copies a list window's stored layout from settings into variables the caller owns, and reads
 * single column widths back with a checked index. Loading overwrites in place: without
 * "DisplayInfo" the caller's preset values stay.
 */
#include "data/display/display_info.h"

#include <algorithm>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_named_collection.h"

namespace tav {

void LoadDisplayInfo(const TSLNamedCollection& settings, bool& show_details,
                     std::span<int32_t> column_widths) {
  if (!settings.Exists("DisplayInfo")) return;
  const auto& info = As<TSLNamedCollection>(settings.GetObjWithName("DisplayInfo"));
  show_details = info.GetBoolean("ShowDetails");
  const auto& widths = As<TSLArray>(info.GetObjWithName("WidthsArray"));
  // The shorter side sets the count: 5 stored widths for 3 columns write 3, while 2 stored widths
  // for 3 columns leave the third as the caller preset it.
  const auto count = std::min(static_cast<size_t>(widths.GetCount()), column_widths.size());
  for (size_t i = 0; i < count; ++i) {
    const auto& entry = As<TSLNamedCollection>(widths.GetObjAtIndex(static_cast<int32_t>(i)));
    column_widths[i] = static_cast<int32_t>(entry.GetInteger("Width"));
  }
}

int32_t ColumnWidthAt(std::span<const int32_t> column_widths, int32_t index,
                      const char* class_name) {
  if (index < 0 || static_cast<size_t>(index) >= column_widths.size()) {
    throw Exception(Format("%s.GetColumnWidth: index %d out of range", class_name, index));
  }
  return column_widths[static_cast<size_t>(index)];
}

}  // namespace tav
