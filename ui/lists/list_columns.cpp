#include "ui/lists/list_columns.h"

#include <algorithm>
#include <numeric>

namespace tav {

std::vector<int> ShownColumnWidths(const std::vector<TListColumn>& columns, int rows,
                                   const TCellNeed& need, int rows_width) {
  const int count = static_cast<int>(columns.size());
  std::vector<int> widths(columns.size());
  for (int column = 0; column < count; ++column) {
    const int set = columns[column].Width;
    if (set == 0) continue;
    int width = std::max(set, need(-1, column));
    if (set < 0) {
      for (int row = 0; row < rows; ++row) width = std::max(width, need(row, column));
      width = std::min(width, std::max(kMaxFitColumnWidth, need(-1, column)));
    }
    widths[column] = width;
  }
  if (count > 0 && columns.back().Width < 0) {
    const int others = std::accumulate(widths.begin(), widths.end() - 1, 0);
    widths.back() = std::max(widths.back(), rows_width - others);
  }
  return widths;
}

}  // namespace tav
