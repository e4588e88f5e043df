/*
 * Finds the next tab position by integer division.
 */
#include "tools/layout/elements/pl_tab_list.h"

#include <algorithm>
#include <limits>

namespace tav {

int32_t TPLTabList::NextTab(int32_t position) const {
  if (DefaultWidth <= 0) return position;
  // At a width of 400, position 399 gives 400 and position 400 gives 800.
  const int64_t next = (int64_t{position} / DefaultWidth + 1) * DefaultWidth;
  return static_cast<int32_t>(std::min<int64_t>(next, std::numeric_limits<int32_t>::max()));
}

}  // namespace tav
