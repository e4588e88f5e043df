#pragma once

#include "ui/qt/qt_control.h"
#include "ui/lists/string_grid.h"

class QTableWidget;

namespace tav {

// A table whose fixed rows and columns look like headings.
class TQtStringGrid : public TQtControl {
 public:
  explicit TQtStringGrid(TStringGrid& control);

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  void ShowCell(int col, int row);

  TStringGrid& grid_;
  QTableWidget* widget_;
};

}  // namespace tav
