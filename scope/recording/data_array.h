#pragma once

#include <cstdint>
#include <vector>

#include "runtime/exception.h"

namespace tav {

// The error of a data array.
class EDataArray : public Exception {
 public:
  using Exception::Exception;
};

// A two-dimensional array of signed 32-bit values, ColCount columns by RowCount rows, stored row
// after row; 0 × 0 when made. Its storage grows in blocks of 1024 bytes. Misuse raises
// EDataArray.
class TDataArray {
 public:
  int32_t ColCount() const { return col_count_; }
  int32_t RowCount() const { return row_count_; }
  // A negative count raises "ColCount parameter negativ" ("RowCount ..."); growing adds zero
  // columns (rows) at the end, shrinking drops the last ones.
  void SetColCount(int32_t count);
  void SetRowCount(int32_t count);
  // A zero column (row) before the index, 0 to the count.
  void InsertCol(int32_t col);
  void InsertRow(int32_t row);
  void DeleteCol(int32_t col);
  void DeleteRow(int32_t row);

  // An index outside raises "col index out of bounds" or "row index out of bounds".
  int32_t Get(int32_t col, int32_t row) const;
  void Put(int32_t col, int32_t row, int32_t value);
  void FillCol(int32_t col, int32_t value);
  void FillRow(int32_t row, int32_t value);
  void CopyRow(int32_t from, int32_t to);

 private:
  void CheckCol(int32_t col) const;
  void CheckRow(int32_t row) const;
  size_t At(int32_t col, int32_t row) const {
    return static_cast<size_t>(col) + static_cast<size_t>(row) * static_cast<size_t>(col_count_);
  }
  // Room for the cells in whole blocks.
  void Reserve(size_t cells);

  int32_t col_count_ = 0;
  int32_t row_count_ = 0;
  std::vector<int32_t> values_;
};

}  // namespace tav
