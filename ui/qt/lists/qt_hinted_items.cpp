/*
 * Answers the tool tip role of list, table and tree items with CutCellText, asked of the item's
 * own view and index at that moment. Other roles go to the base class, as does an item that is in
 * no view and so has no cell to measure.
 */
#include "ui/qt/lists/qt_hinted_items.h"

#include <QtWidgets/QListWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

#include "ui/qt/qt_text_fit.h"

namespace tav {

QVariant THintedTreeItem::data(int column, int role) const {
  const QTreeWidget* owner = treeWidget();
  if (role != Qt::ToolTipRole || !owner) return QTreeWidgetItem::data(column, role);
  return CutCellText(*owner, owner->indexFromItem(this, column));
}

QVariant THintedTableItem::data(int role) const {
  const QTableWidget* owner = tableWidget();
  if (role != Qt::ToolTipRole || !owner) return QTableWidgetItem::data(role);
  return CutCellText(*owner, owner->indexFromItem(this));
}

QVariant THintedListItem::data(int role) const {
  const QListWidget* owner = listWidget();
  if (role != Qt::ToolTipRole || !owner) return QListWidgetItem::data(role);
  return CutCellText(*owner, owner->indexFromItem(this));
}

}  // namespace tav
