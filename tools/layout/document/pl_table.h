#pragma once

#include <cstdint>
#include <vector>

#include "tools/layout/elements/pl_border.h"
#include "tools/layout/elements/pl_flow_box.h"

namespace tav {

// Lays a grid of cells into a flow box: each cell a text box of its column's width (its outer
// width), as tall as its content; each row its cells followed by a line break. The table is no
// element of any box; its creator keeps it.
class TPLTable : public TPLObject {
 public:
  // Raises "TPLTable: a table needs at least one column" for fewer than one.
  TPLTable(TPLFlowBox& flow, int32_t columns, int32_t width);

  int32_t FontIndex = 0;  // of the cells made from now on

  void SetColumnWidth(int32_t column, int32_t width);  // "List index out of bounds" for a bad one
  // The border the cells made from now on share, created on first use.
  TPLBorder& GetBorder();
  TPLTextBox& NewCell();
  TPLTextBox* CurrentCell() const { return current_cell_; }
  int32_t Rows() const { return rows_; }  // completed ones

  void Process(TPLPhase, TPLContext&) override {}

 private:
  TRef<TPLBorder> border_;
  std::vector<int32_t> column_widths_;
  int32_t rows_ = 0;
  TPLCollection& cells_;  // the flow box's elements
  int32_t cell_count_ = 0;
  TPLTextBox* current_cell_ = nullptr;
};

}  // namespace tav
