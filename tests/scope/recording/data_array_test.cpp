/*
 * Exercises the two-dimensional integer array: inserting, deleting, copying and filling columns
 * and rows, resizing, and the error raised on misuse. Cells are addressed column first, then row,
 * and the starting values encode their own position, so a shifted cell can be recognized by its
 * number.
 */
#include "scope/recording/data_array.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

// Column c of row r holds 10 × r + c.
TDataArray Numbered(int32_t cols, int32_t rows) {
  TDataArray array;
  array.SetColCount(cols);
  array.SetRowCount(rows);
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < cols; ++c) array.Put(c, r, 10 * r + c);
  }
  return array;
}

TEST(DataArrayTest, ColumnsAndRowsGoInAndOutWhereTheyAreAsked) {
  TDataArray array = Numbered(3, 2);
  array.InsertCol(1);
  EXPECT_EQ(array.ColCount(), 4);
  EXPECT_EQ(array.Get(0, 1), 10);
  EXPECT_EQ(array.Get(1, 1), 0);
  EXPECT_EQ(array.Get(2, 1), 11);
  array.DeleteCol(0);
  EXPECT_EQ(array.Get(0, 0), 0);
  EXPECT_EQ(array.Get(2, 1), 12);
  array.InsertRow(0);
  EXPECT_EQ(array.RowCount(), 3);
  EXPECT_EQ(array.Get(1, 0), 0);
  EXPECT_EQ(array.Get(1, 2), 11);
  // The source comes first: row 2, by now 0 11 12, is written over the zeros of row 0.
  array.CopyRow(2, 0);
  EXPECT_EQ(array.Get(2, 0), 12);
  array.FillCol(0, 7);
  array.FillRow(1, -1);
  EXPECT_EQ(array.Get(0, 2), 7);
  EXPECT_EQ(array.Get(0, 1), -1);
  // Shrinking keeps the cell at the origin, which holds the 7 from FillCol, as FillRow touched row
  // 1 alone.
  array.SetColCount(1);
  array.SetRowCount(1);
  EXPECT_EQ(array.Get(0, 0), 7);
}

TEST(DataArrayTest, GrowingKeepsTheValuesAndAddsZeros) {
  TDataArray array = Numbered(2, 1);
  array.SetColCount(5000);
  EXPECT_EQ(array.Get(1, 0), 1);
  EXPECT_EQ(array.Get(4999, 0), 0);
}

TEST(DataArrayTest, MisuseRaisesTheArraysError) {
  // One array serves all the cases, so they also rely on each refused call leaving its size of 2
  // by 2 alone.
  TDataArray array = Numbered(2, 2);
  const struct {
    const char* text;
    void (*misuse)(TDataArray&);
  } cases[] = {
      {"ColCount parameter negativ", [](TDataArray& a) { a.SetColCount(-1); }},
      {"RowCount parameter negativ", [](TDataArray& a) { a.SetRowCount(-1); }},
      {"col index out of bounds", [](TDataArray& a) { a.Get(2, 0); }},
      {"row index out of bounds", [](TDataArray& a) { a.Put(0, 2, 1); }},
      {"col index out of bounds", [](TDataArray& a) { a.InsertCol(3); }},
      {"row index out of bounds", [](TDataArray& a) { a.DeleteRow(2); }},
  };
  for (const auto& c : cases) {
    try {
      c.misuse(array);
      ADD_FAILURE() << c.text;
    } catch (const EDataArray& e) {
      EXPECT_EQ(e.Message(), c.text);
    }
  }
}

}  // namespace
}  // namespace tav
