#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/graphics.h"

namespace tav {

// A column of a list: its caption, the width set for it and how its cells align.
struct TListColumn {
  // A width that the list works out from what the column shows.
  static constexpr int kFitWidth = -1;

  std::string Caption;
  int Width = kFitWidth;  // in pixels as a window's design, a setting or the user's drag sets it
  TAlignment Alignment = taLeftJustify;
};

// The width at which a column fits what it shows is at most this much at the designed text size;
// a cell wider still shows its whole text in its hint.
inline constexpr int kMaxFitColumnWidth = 400;

// A width in pixels of the designed text size as it shows where texts are text_scale times as large.
int ScaledWidth(int width, double text_scale);

// The width one cell of a column needs to show whole; row -1 is the column's caption.
using TCellNeed = std::function<int(int row, int column)>;

// The one rule for the widths at which the columns of a list show: a column whose width is set
// keeps it, but never narrower than its caption (0 hides it); a column without one fits its caption
// and the cells of the rows given, up to kMaxFitColumnWidth, and the last column without one also
// takes what the others leave of the list's width (rows_width; 0 when there is none to fill).
// Widths set and the cap are at the designed text size and grow by text_scale; the needs are
// measured as the texts show.
std::vector<int> ShownColumnWidths(const std::vector<TListColumn>& columns, int rows,
                                   const TCellNeed& need, int rows_width,
                                   double text_scale = 1.0);

}  // namespace tav
