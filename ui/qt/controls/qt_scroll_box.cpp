#include "ui/qt/controls/qt_scroll_box.h"

#include <QtWidgets/QScrollArea>

namespace tav {

TQtScrollBox::TQtScrollBox(TScrollBox& control)
    : TQtControl(control, new QScrollArea(ParentWidget(control))),
      scroll_box_(control),
      widget_(static_cast<QScrollArea*>(Widget())),
      content_(new QWidget) {
  widget_->setWidget(content_);
  widget_->setWidgetResizable(false);
}

void TQtScrollBox::ChildMoved() {
  content_->resize(scroll_box_.ContentWidth(), scroll_box_.ContentHeight());
}

void TQtScrollBox::Apply(TAspect aspect, int) {
  if (aspect == asBounds) ChildMoved();
}

}  // namespace tav
