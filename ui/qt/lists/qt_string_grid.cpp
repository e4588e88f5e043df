/*
 * Shows the model's grid in a table widget with hidden headers, so that fixed rows and columns are
 * ordinary cells with a button's background. Cell choices, row ranges and edits go to the model,
 * which can refuse a new current cell. Apply brings back dimensions, texts, widths and the current
 * cell. The table names a cell by row and column, the model by column and row, so the arguments
 * swap places at each crossing.
 */
#include "ui/qt/lists/qt_string_grid.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableWidget>

#include <algorithm>

#include "ui/lists/list_columns.h"
#include "ui/qt/lists/qt_hinted_items.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_text_fit.h"

namespace tav {

TQtStringGrid::TQtStringGrid(TStringGrid& control)
    : TQtControl(control, new QTableWidget(ParentWidget(control))),
      grid_(control),
      widget_(static_cast<QTableWidget*>(Widget())) {
  WatchEvents(widget_->viewport());
  widget_->horizontalHeader()->hide();
  widget_->verticalHeader()->hide();
  widget_->setSelectionMode(control.RangeSelect ? QAbstractItemView::ContiguousSelection
                                                : QAbstractItemView::SingleSelection);
  // Typing, F2, a click on the current cell or a double click start editing.
  widget_->setEditTriggers(
      control.Editing ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked
                      : QAbstractItemView::NoEditTriggers);
  QObject::connect(widget_, &QTableWidget::currentCellChanged, Context(), [this](int row, int col) {
    bool selected = false;
    if (!UserAction([&] { selected = grid_.UserSelectCell(col, row); })) return;
    if (!selected) {
      // The table has already moved its current cell, so a refusal must be undone on screen.
      Changed(asSelection, -1);  // back to the cell that stays current
      return;
    }
    TakeSelectedRows();  // a drag moves the current cell within the run it selects
  });
  QObject::connect(widget_, &QTableWidget::itemSelectionChanged, Context(),
                   [this] { TakeSelectedRows(); });
  QObject::connect(widget_, &QTableWidget::cellChanged, Context(), [this](int row, int col) {
    const std::string text = FromQString(widget_->item(row, col)->text());
    UserAction([&] { grid_.UserEditCell(col, row, text); });
  });
}

// A range without the current row is the one the table is about to leave.
void TQtStringGrid::TakeSelectedRows() {
  const QList<QTableWidgetSelectionRange> ranges = widget_->selectedRanges();
  // With current row 4, a selected range of rows 2 to 5 is reported as 2 and 5; with current row 7
  // the same range is passed over and 7 and 7 are reported.
  int top = grid_.Row();
  int bottom = top;
  if (!ranges.isEmpty() && ranges.front().topRow() <= top && top <= ranges.front().bottomRow()) {
    top = ranges.front().topRow();
    bottom = ranges.front().bottomRow();
  }
  UserAction([&] { grid_.UserSelectRows(top, bottom); });
}

void TQtStringGrid::ShowCell(int col, int row) {
  QTableWidgetItem* item = widget_->item(row, col);
  // An item is made the first time its cell is shown and reused later, so flags and background are
  // set just once, from the FixedCols and FixedRows of that moment.
  if (!item) {
    item = new THintedTableItem;
    if (col < grid_.FixedCols || row < grid_.FixedRows) {
      // Leaving out the selectable and editable flags keeps the user from selecting or editing a
      // heading cell.
      item->setFlags(Qt::ItemIsEnabled);
      item->setBackground(widget_->palette().button());
    }
    widget_->setItem(row, col, item);
  }
  item->setText(ToQString(grid_.Cell(col, row)));
}

// Hands the model's widths and the room the headings need to ShownColumnWidths and sets what it
// returns. The cells of the fixed rows must have their texts by then, since they are measured
// here.
void TQtStringGrid::ShowColumnWidths() {
  std::vector<TListColumn> columns(static_cast<size_t>(grid_.ColCount()));
  for (int col = 0; col < grid_.ColCount(); ++col) {
    columns[col].Width = grid_.ColWidth(col);
  }
  const auto heading_need = [this](int, int col) {
    int widest = 0;
    // The second bound matters when the grid has fewer rows than FixedRows.
    for (int row = 0; row < grid_.FixedRows && row < grid_.RowCount(); ++row) {
      widest = std::max(widest, CellFitWidth(*widget_, widget_->model()->index(row, col)));
    }
    return widest;
  };
  const std::vector<int> widths =
      ShownColumnWidths(columns, 0, heading_need, 0, TextScale(*widget_));
  for (int col = 0; col < grid_.ColCount(); ++col) widget_->setColumnWidth(col, widths[col]);
}

void TQtStringGrid::Apply(TAspect aspect, int index) {
  switch (aspect) {
    case asColumns:
      widget_->setColumnCount(grid_.ColCount());
      widget_->setRowCount(grid_.RowCount());
      widget_->verticalHeader()->setDefaultSectionSize(grid_.DefaultRowHeight);
      for (int col = 0; col < grid_.ColCount(); ++col) {
        // Every cell gets its item here, before the widths are measured and the current cell is
        // set.
        for (int row = 0; row < grid_.RowCount(); ++row) ShowCell(col, row);
      }
      ShowColumnWidths();
      [[fallthrough]];
    case asSelection:
      widget_->setCurrentCell(grid_.Row(), grid_.Col());
      break;
    case asItem:
      // The index counts cells row by row: with 3 columns, index 7 is column 7 % 3 = 1 in row 7 /
      // 3 = 2.
      ShowCell(index % grid_.ColCount(), index / grid_.ColCount());
      // Other rows are not measured for the widths, so their texts can change without a new
      // layout.
      if (index / grid_.ColCount() < grid_.FixedRows) ShowColumnWidths();
      break;
    default:
      break;
  }
}

}  // namespace tav
