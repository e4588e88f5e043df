#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/win_control.h"

namespace tav {

using TSelectCellEvent =
    std::function<void(TComponent& sender, int col, int row, bool& can_select)>;
using TSetEditEvent =
    std::function<void(TComponent& sender, int col, int row, const std::string& text)>;

// A grid of text cells; the first FixedCols columns and FixedRows rows are headings. Moving
// the current cell, in code or by the user, asks OnSelectCell; the user's edit of a cell fires
// OnSetEditText.
class TStringGrid : public TWinControl {
 public:
  explicit TStringGrid(TComponent* owner);

  int ColCount() const { return col_count_; }
  int RowCount() const { return row_count_; }
  void SetSize(int col_count, int row_count);  // keeps the cells that remain
  int FixedCols = 1;                           // before showing
  int FixedRows = 1;                           // before showing
  int DefaultRowHeight = 24;
  bool Editing = false;  // before showing; the user may edit the cells
  int ColWidth(int col) const { return col_widths_.at(col); }
  void SetColWidth(int col, int width);

  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, const std::string& text);  // fires nothing

  int Col() const { return col_; }
  int Row() const { return row_; }
  bool SelectCell(int col, int row);  // false when OnSelectCell refused

  TSelectCellEvent OnSelectCell;
  TSetEditEvent OnSetEditText;

  bool UserSelectCell(int col, int row);
  void UserEditCell(int col, int row, const std::string& text);

 private:
  bool ValidCell(int col, int row) const;

  int col_count_ = 5;
  int row_count_ = 5;
  std::vector<int> col_widths_;
  std::vector<std::string> cells_;  // row by row
  int col_ = 1;
  int row_ = 1;
};

}  // namespace tav
