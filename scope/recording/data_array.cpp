/*
 * Stores a grid of 32-bit values in one vector, row after row, and keeps the vector's size equal
 * to columns times rows. Changing a count runs through single inserts and deletes, which shift the
 * cells so that the remaining ones keep their order. At computes a cell's place from the current
 * col_count_, so the moment at which a method changes that count relative to touching cells
 * matters.
 */
#include "scope/recording/data_array.h"

#include <algorithm>

namespace tav {

namespace {
constexpr size_t kBlockBytes = 1024;
}  // namespace

void TDataArray::SetColCount(int32_t count) {
  if (count < 0) throw EDataArray("ColCount parameter negativ");
  // Room for the final size is taken at once, so the single inserts that follow do not reallocate
  // each time. When shrinking, this changes nothing.
  Reserve(static_cast<size_t>(count) * static_cast<size_t>(row_count_));
  while (col_count_ < count) InsertCol(col_count_);
  while (col_count_ > count) DeleteCol(col_count_ - 1);
}

void TDataArray::SetRowCount(int32_t count) {
  if (count < 0) throw EDataArray("RowCount parameter negativ");
  Reserve(static_cast<size_t>(count) * static_cast<size_t>(col_count_));
  while (row_count_ < count) InsertRow(row_count_);
  while (row_count_ > count) DeleteRow(row_count_ - 1);
}

void TDataArray::InsertCol(int32_t col) {
  if (col < 0 || col > col_count_) throw EDataArray("col index out of bounds");
  Reserve(values_.size() + static_cast<size_t>(row_count_));
  // Raised before the loop, so that At gives places in the widened layout. For a b / c d and
  // column 1, zeros go in at 1 and then at 4, giving a 0 b / c 0 d.
  ++col_count_;
  for (int32_t row = 0; row < row_count_; ++row) {
    values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(At(col, row)), 0);
  }
}

void TDataArray::InsertRow(int32_t row) {
  if (row < 0 || row > row_count_) throw EDataArray("row index out of bounds");
  Reserve(values_.size() + static_cast<size_t>(col_count_));
  // A row is one contiguous run, so a single insert does it; with row equal to row_count_ the
  // place is the end of the vector.
  values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(At(0, row)),
                 static_cast<size_t>(col_count_), 0);
  ++row_count_;
}

void TDataArray::DeleteCol(int32_t col) {
  CheckCol(col);
  // Runs from the last row up, because an erase shifts just the cells behind it. With 3 columns
  // and 2 rows, deleting column 1 erases place 4 and then 1.
  for (int32_t row = row_count_; row-- > 0;) {
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(At(col, row)));
  }
  // Lowered after the loop, since At needs the old width while cells are being erased.
  --col_count_;
}

void TDataArray::DeleteRow(int32_t row) {
  CheckRow(row);
  const auto first = values_.begin() + static_cast<std::ptrdiff_t>(At(0, row));
  values_.erase(first, first + col_count_);
  --row_count_;
}

int32_t TDataArray::Get(int32_t col, int32_t row) const {
  CheckCol(col);
  CheckRow(row);
  return values_[At(col, row)];
}

void TDataArray::Put(int32_t col, int32_t row, int32_t value) {
  CheckCol(col);
  CheckRow(row);
  values_[At(col, row)] = value;
}

void TDataArray::FillCol(int32_t col, int32_t value) {
  CheckCol(col);
  for (int32_t row = 0; row < row_count_; ++row) values_[At(col, row)] = value;
}

void TDataArray::FillRow(int32_t row, int32_t value) {
  CheckRow(row);
  // The cells of a row lie side by side, so one fill covers them, whereas FillCol has to step from
  // row to row.
  std::fill_n(values_.begin() + static_cast<std::ptrdiff_t>(At(0, row)), col_count_, value);
}

void TDataArray::CopyRow(int32_t from, int32_t to) {
  CheckRow(from);
  CheckRow(to);
  std::copy_n(values_.begin() + static_cast<std::ptrdiff_t>(At(0, from)), col_count_,
              values_.begin() + static_cast<std::ptrdiff_t>(At(0, to)));
}

void TDataArray::CheckCol(int32_t col) const {
  if (col < 0 || col >= col_count_) throw EDataArray("col index out of bounds");
}

void TDataArray::CheckRow(int32_t row) const {
  if (row < 0 || row >= row_count_) throw EDataArray("row index out of bounds");
}

void TDataArray::Reserve(size_t cells) {
  const size_t cells_per_block = kBlockBytes / sizeof(int32_t);
  // A block holds 256 cells. 300 cells reserve 512, and an exact multiple gets one block more: 256
  // also reserves 512. Capacity alone changes, not the size.
  if (cells > values_.capacity()) values_.reserve((cells / cells_per_block + 1) * cells_per_block);
}

}  // namespace tav
