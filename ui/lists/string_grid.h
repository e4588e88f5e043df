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
// OnSetEditText. With RangeSelect the user may also select a run of rows in the current column
// (dragging with the mouse); moving the current cell selects that cell alone again.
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
  bool RangeSelect = false;  // before showing
  int ColWidth(int col) const { return col_widths_.at(col); }
  void SetColWidth(int col, int width);

  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, const std::string& text);  // fires nothing

  int Col() const { return col_; }
  int Row() const { return row_; }
  bool SelectCell(int col, int row);  // false when OnSelectCell refused
  // The selected rows of the current column, top to bottom; the current row alone without a
  // range.
  int SelectionTop() const { return selection_top_; }
  int SelectionBottom() const { return selection_bottom_; }
  int SelectedRowCount() const { return selection_bottom_ - selection_top_ + 1; }

  TSelectCellEvent OnSelectCell;
  TSetEditEvent OnSetEditText;

  bool UserSelectCell(int col, int row);
  // The user's run of rows in the current column, kept within the rows that are not headings;
  // nothing without RangeSelect.
  void UserSelectRows(int top, int bottom);
  void UserEditCell(int col, int row, const std::string& text);

 private:
  bool ValidCell(int col, int row) const;

  int col_count_ = 5;
  int row_count_ = 5;
  std::vector<int> col_widths_;
  std::vector<std::string> cells_;  // row by row
  int col_ = 1;
  int row_ = 1;
  int selection_top_ = 1;
  int selection_bottom_ = 1;
};

}  // namespace tav
