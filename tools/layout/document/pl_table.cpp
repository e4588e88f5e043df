/*
 * Appends cells to a flow box's elements and closes each full row with a line break, so the box's
 * own line flow forms the grid. The table keeps a reference to that collection, so the flow box
 * must outlive it.
 */
#include "tools/layout/document/pl_table.h"

#include "runtime/exception.h"
#include "tools/layout/elements/pl_control.h"

namespace tav {

TPLTable::TPLTable(TPLFlowBox& flow, int32_t columns, int32_t width)
    : cells_(flow.Elements()) {
  if (columns < 1) throw Exception("TPLTable: a table needs at least one column");
  column_widths_.assign(columns, width);
}

void TPLTable::SetColumnWidth(int32_t column, int32_t width) {
  if (column < 0 || column >= static_cast<int32_t>(column_widths_.size())) {
    RaiseLayoutListIndex(column);
  }
  column_widths_[column] = width;
}

TPLBorder& TPLTable::GetBorder() {
  if (!border_) border_ = MakeRef<TPLBorder>();
  return *border_;
}

TPLTextBox& TPLTable::NewCell() {
  const auto columns = static_cast<int32_t>(column_widths_.size());
  auto cell = MakeRef<TPLTextBox>();
  // With 3 columns the fifth cell finds cell_count_ at 4 and takes the width of column 1.
  cell->Width = column_widths_[cell_count_ % columns];
  cell->AutoHeight = true;
  cell->SetBorder(border_.Get());
  cell->FontIndex = FontIndex;
  // Taken before the move empties cell; the pointer does not keep the cell alive, the collection
  // does.
  current_cell_ = cell.Get();
  cells_.Add(std::move(cell));
  if (++cell_count_ % columns == 0) {
    cells_.Add(MakeRef<TPLLineBreak>());
    ++rows_;
  }
  return *current_cell_;
}

}  // namespace tav
