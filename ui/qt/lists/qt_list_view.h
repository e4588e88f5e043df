#pragma once

#include <memory>

#include "ui/lists/list_view.h"
#include "ui/qt/qt_control.h"

class QTreeWidget;
class QTreeWidgetItem;
class QPoint;
class QString;

namespace tav {

// Rows in columns, shown by a tree widget without a tree: header, images, check boxes, one
// or many selected rows. The user's drag of a column edge goes to the model from its first
// step to the release of the mouse; the program's own drags over the rows, and the rows' tips,
// are the model's to answer. A scroll of the rows by the user goes to the model too.
class TQtListView : public TQtControl {
 public:
  explicit TQtListView(TListView& control);
  ~TQtListView() override;
  std::optional<TCellPlace> ItemRect(int index, int column) const override;

 protected:
  QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
  void Apply(TAspect aspect, int index) override;

 private:
  QTreeWidgetItem* MakeRow(int index) const;
  void ShowRow(QTreeWidgetItem* row, int index) const;
  void ShowSelection();
  void UserSelectionChanged();
  void UserSectionResized(int column, int old_width, int new_width);
  void UserHeaderReleased();

  class THeaderFilter;
  class TViewportFilter;
  TListItem* RowAt(const QPoint& at) const;  // nullptr beside the rows
  // The whole text of the cell at the point when its column cuts it short, else empty.
  QString CutCellText(const QPoint& at) const;
  TListView& list_view_;
  QTreeWidget* widget_;
  std::unique_ptr<THeaderFilter> header_filter_;
  bool header_pressed_ = false;  // a mouse button is down on the header
  int tracked_column_ = -1;      // the column whose edge the user drags
};

}  // namespace tav
