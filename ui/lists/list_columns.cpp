/*
 * Works out the widths of a list's columns from the widths set and from cells measured through the
 * callback given.
 */
#include "ui/lists/list_columns.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tav {

int ScaledWidth(int width, double text_scale) {
  return static_cast<int>(std::lround(width * text_scale));
}

std::vector<int> ShownColumnWidths(const std::vector<TListColumn>& columns, int rows,
                                   const TCellNeed& need, int rows_width, double text_scale) {
  const int count = static_cast<int>(columns.size());
  const int cap = ScaledWidth(kMaxFitColumnWidth, text_scale);
  std::vector<int> widths(columns.size());
  for (int column = 0; column < count; ++column) {
    const int set = columns[column].Width;
    if (set == 0) continue;
    int width = std::max(set < 0 ? 0 : ScaledWidth(set, text_scale), need(-1, column));
    if (set < 0) {
      for (int row = 0; row < rows; ++row) width = std::max(width, need(row, column));
      // A caption wider than the cap raises it: at scale 1, a caption needing 450 and a cell
      // needing 600 give 450.
      width = std::min(width, std::max(cap, need(-1, column)));
    }
    widths[column] = width;
  }
  if (count > 0 && columns.back().Width < 0) {
    // The last column only grows here: with 300 to fill, 180 taken by the others and 90 needed, it
    // shows at 120.
    const int others = std::accumulate(widths.begin(), widths.end() - 1, 0);
    widths.back() = std::max(widths.back(), rows_width - others);
  }
  return widths;
}

}  // namespace tav
