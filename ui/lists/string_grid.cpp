/*
 * Stores a grid's texts in one vector, row by row, with the cell of a column and row at row *
 * col_count_ + col. SetSize keeps that vector, the column widths and the current cell in agreement
 * with the counts. SelectCell and SetCell report to the peer through Changed, while the User
 * methods only store the state and fire the events.
 */
#include "ui/lists/string_grid.h"

#include <algorithm>

#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

// The 5 widths and 25 cells match the initial counts of 5 columns and 5 rows.
TStringGrid::TStringGrid(TComponent* owner)
    : TWinControl(owner, ckStringGrid), col_widths_(5, 64), cells_(25) {
  SetBounds(0, 0, 320, 120);
}

void TStringGrid::SetSize(int col_count, int row_count) {
  col_count = std::max(col_count, 1);
  row_count = std::max(row_count, 1);
  std::vector<std::string> cells(static_cast<size_t>(col_count) * row_count);
  for (int row = 0; row < std::min(row_count, row_count_); ++row) {
    for (int col = 0; col < std::min(col_count, col_count_); ++col) {
      // Cells move one by one because the row length changes: from 5 to 3 columns, column 1 of row
      // 2 goes from index 11 to 7.
      cells[row * col_count + col] = std::move(cells_[row * col_count_ + col]);
    }
  }
  cells_ = std::move(cells);
  col_widths_.resize(col_count, 64);
  col_count_ = col_count;
  row_count_ = row_count;
  // The current cell is pulled inside the new size without asking OnSelectCell, and a range of
  // rows is dropped.
  col_ = std::min(col_, col_count_ - 1);
  row_ = std::min(row_, row_count_ - 1);
  selection_top_ = selection_bottom_ = row_;
  Changed(asColumns);
}

void TStringGrid::SetColWidth(int col, int width) {
  col_widths_.at(col) = width;
  Changed(asColumns);
}

bool TStringGrid::ValidCell(int col, int row) const {
  return col >= 0 && col < col_count_ && row >= 0 && row < row_count_;
}

const std::string& TStringGrid::Cell(int col, int row) const {
  if (!ValidCell(col, row)) throw Exception(Format("%s.Cells: no cell %d, %d", Name(), col, row));
  return cells_[row * col_count_ + col];
}

void TStringGrid::SetCell(int col, int row, const std::string& text) {
  if (!ValidCell(col, row)) throw Exception(Format("%s.Cells: no cell %d, %d", Name(), col, row));
  cells_[row * col_count_ + col] = text;
  Changed(asItem, row * col_count_ + col);
}

bool TStringGrid::SelectCell(int col, int row) {
  if (!UserSelectCell(col, row)) return false;
  Changed(asSelection);
  return true;
}

bool TStringGrid::UserSelectCell(int col, int row) {
  if (!ValidCell(col, row) || col < FixedCols || row < FixedRows) return false;
  // Without a handler the move is allowed; a refusal leaves the current cell and range untouched.
  bool can_select = true;
  if (OnSelectCell) OnSelectCell(*this, col, row, can_select);
  if (!can_select) return false;
  col_ = col;
  row_ = row;
  selection_top_ = selection_bottom_ = row;
  return true;
}

void TStringGrid::UserSelectRows(int top, int bottom) {
  if (!RangeSelect) return;
  // Keeps the lower bound from passing the upper, which std::clamp requires: one row with
  // FixedRows 1 gives 0. With 5 rows, a drag from 6 up to 0 selects 1 to 4.
  const int first = std::min(FixedRows, row_count_ - 1);
  selection_top_ = std::clamp(std::min(top, bottom), first, row_count_ - 1);
  selection_bottom_ = std::clamp(std::max(top, bottom), first, row_count_ - 1);
}

void TStringGrid::UserEditCell(int col, int row, const std::string& text) {
  if (!ValidCell(col, row)) return;
  // Stored before the event, so a handler reading Cell gets the new text.
  cells_[row * col_count_ + col] = text;
  if (OnSetEditText) OnSetEditText(*this, col, row, text);
}

}  // namespace tav
