#pragma once

#include "ui/lists/list_view.h"
#include "ui/qt/qt_control.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace tav {

// Rows in columns, shown by a tree widget without a tree: header, images, check boxes, one
// or many selected rows.
class TQtListView : public TQtControl {
 public:
  explicit TQtListView(TListView& control);

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  QTreeWidgetItem* MakeRow(int index) const;
  void ShowRow(QTreeWidgetItem* row, int index) const;
  void ShowSelection();
  void UserSelectionChanged();

  TListView& list_view_;
  QTreeWidget* widget_;
};

}  // namespace tav
