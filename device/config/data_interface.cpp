/*
 * Treats the texts in Selection as Booleans; reading outside the list gives false, while writing
 * there raises std::out_of_range.
 */
#include "device/config/data_interface.h"

#include "runtime/text/format.h"

namespace tav {

bool TDataInterface::IsItemSelected(int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < Selection.size() &&
         SameText(Selection[static_cast<size_t>(index)], "TRUE");
}

void TDataInterface::SetItemSelected(int32_t index, bool value) {
  Selection.at(static_cast<size_t>(index)) = value ? "TRUE" : "FALSE";
}

}  // namespace tav
