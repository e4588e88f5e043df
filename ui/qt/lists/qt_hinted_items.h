#pragma once

#include <QtWidgets/QListWidgetItem>
#include <QtWidgets/QTableWidgetItem>
#include <QtWidgets/QTreeWidgetItem>

namespace tav {

// Items of the list widgets whose hint (tool tip) is their whole text wherever their view shows it
// cut (CutCellText), worked out when asked, so that it follows column widths and scrolling.

class THintedTreeItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  QVariant data(int column, int role) const override;
};

class THintedTableItem : public QTableWidgetItem {
 public:
  using QTableWidgetItem::QTableWidgetItem;
  QVariant data(int role) const override;
};

class THintedListItem : public QListWidgetItem {
 public:
  using QListWidgetItem::QListWidgetItem;
  QVariant data(int role) const override;
};

}  // namespace tav
