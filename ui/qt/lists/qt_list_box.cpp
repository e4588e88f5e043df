/*
 * Keeps a list widget and its model in step: asItems refills the rows, and a new current row goes
 * to the model through UserAction.
 */
#include "ui/qt/lists/qt_list_box.h"

#include <QtWidgets/QListWidget>

#include "ui/qt/lists/qt_hinted_items.h"
#include "ui/qt/qt_convert.h"

namespace tav {

TQtListBox::TQtListBox(TListBox& control)
    : TQtControl(control, new QListWidget(ParentWidget(control))),
      list_box_(control),
      widget_(static_cast<QListWidget*>(Widget())) {
  WatchEvents(widget_->viewport());
  QObject::connect(widget_, &QListWidget::currentRowChanged, Context(),
                   [this](int row) { UserAction([&] { list_box_.UserSelect(row); }); });
}

void TQtListBox::Apply(TAspect aspect, int) {
  if (aspect == asItems) {
    widget_->clear();
    const TStrings& items = list_box_.Items();
    // Giving the widget as parent appends the item and makes the list its owner.
    for (int i = 0; i < items.Count(); ++i) new THintedListItem(ToQString(items[i]), widget_);
  }
  // Clearing loses the current row, so a refill sets it again.
  if (aspect == asItems || aspect == asSelection) widget_->setCurrentRow(list_box_.ItemIndex());
}

}  // namespace tav
