#pragma once

#include "ui/qt/qt_control.h"
#include "ui/lists/string_grid.h"

class QTableWidget;

namespace tav {

// A table whose fixed rows and columns look like headings; a grid with RangeSelect lets the user
// select a run of rows.
class TQtStringGrid : public TQtControl {
 public:
  explicit TQtStringGrid(TStringGrid& control);

 protected:
  QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
  void Apply(TAspect aspect, int index) override;

 private:
  void ShowCell(int col, int row);
  // The run of rows selected in the table around the current cell.
  void TakeSelectedRows();

  TStringGrid& grid_;
  QTableWidget* widget_;
};

}  // namespace tav
