#include "ui/qt/lists/qt_list_view.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>

#include "ui/qt/qt_convert.h"

namespace tav {

TQtListView::TQtListView(TListView& control)
    : TQtControl(control, new QTreeWidget(ParentWidget(control))),
      list_view_(control),
      widget_(static_cast<QTreeWidget*>(Widget())) {
  WatchEvents(widget_->viewport());
  widget_->setRootIsDecorated(false);
  widget_->setUniformRowHeights(true);
  widget_->setAllColumnsShowFocus(true);
  widget_->header()->setStretchLastSection(false);
  widget_->setSelectionMode(control.MultiSelect ? QAbstractItemView::ExtendedSelection
                                                : QAbstractItemView::SingleSelection);
  QObject::connect(widget_, &QTreeWidget::itemSelectionChanged, Context(),
                   [this] { UserSelectionChanged(); });
  QObject::connect(widget_, &QTreeWidget::itemChanged, Context(),
                   [this](QTreeWidgetItem* row, int) {
                     const int index = widget_->indexOfTopLevelItem(row);
                     const bool checked = row->checkState(0) == Qt::Checked;
                     UserAction([&] { list_view_.UserCheck(index, checked); });
                   });
}

void TQtListView::UserSelectionChanged() {
  std::vector<int> selected;
  for (QTreeWidgetItem* row : widget_->selectedItems()) {
    selected.push_back(widget_->indexOfTopLevelItem(row));
  }
  const int focused = widget_->indexOfTopLevelItem(widget_->currentItem());
  UserAction([&] { list_view_.UserSelect(selected, focused); });
}

QTreeWidgetItem* TQtListView::MakeRow(int index) const {
  auto* row = new QTreeWidgetItem;
  ShowRow(row, index);
  return row;
}

void TQtListView::ShowRow(QTreeWidgetItem* row, int index) const {
  const TListItem& item = *list_view_.Item(index);
  row->setText(0, ToQString(item.Caption()));
  for (int column = 1; column < list_view_.ColumnCount(); ++column) {
    row->setText(
        column, column - 1 < item.SubItemCount() ? ToQString(item.SubItem(column - 1)) : QString());
  }
  for (int column = 0; column < list_view_.ColumnCount(); ++column) {
    row->setTextAlignment(column, ToQtAlignment(list_view_.Column(column).Alignment));
  }
  row->setIcon(0, ImageIcon(list_view_.SmallImages(), item.ImageIndex()));
  if (list_view_.Checkboxes) row->setCheckState(0, item.Checked() ? Qt::Checked : Qt::Unchecked);
}

void TQtListView::ShowSelection() {
  for (int i = 0; i < list_view_.Count(); ++i) {
    widget_->topLevelItem(i)->setSelected(list_view_.Item(i)->Selected());
  }
  TListItem* focused = list_view_.ItemFocused();
  if (focused) {
    widget_->setCurrentItem(widget_->topLevelItem(focused->Index()), 0,
                            QItemSelectionModel::NoUpdate);
  }
}

void TQtListView::Apply(TAspect aspect, int index) {
  switch (aspect) {
    case asColumns: {
      QStringList captions;
      for (int column = 0; column < list_view_.ColumnCount(); ++column) {
        captions << ToQString(list_view_.Column(column).Caption);
      }
      widget_->setColumnCount(list_view_.ColumnCount());
      widget_->setHeaderLabels(captions);
      for (int column = 0; column < list_view_.ColumnCount(); ++column) {
        widget_->setColumnWidth(column, list_view_.Column(column).Width);
        widget_->headerItem()->setTextAlignment(column,
                                                ToQtAlignment(list_view_.Column(column).Alignment));
      }
      break;
    }
    case asItems:
    case asImages:
      widget_->clear();
      for (int i = 0; i < list_view_.Count(); ++i) widget_->addTopLevelItem(MakeRow(i));
      ShowSelection();
      break;
    case asItemAdded:
      widget_->insertTopLevelItem(index, MakeRow(index));
      break;
    case asItem:
      ShowRow(widget_->topLevelItem(index), index);
      break;
    case asItemDeleted:
      delete widget_->takeTopLevelItem(index);
      break;
    case asSelection:
      ShowSelection();
      break;
    default:
      break;
  }
}

}  // namespace tav
