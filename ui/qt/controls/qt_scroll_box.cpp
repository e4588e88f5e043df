#include "ui/qt/controls/qt_scroll_box.h"

#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>

namespace tav {

TQtScrollBox::TQtScrollBox(TScrollBox& control)
    : TQtControl(control, new QScrollArea(ParentWidget(control))),
      scroll_box_(control),
      widget_(static_cast<QScrollArea*>(Widget())),
      content_(new QWidget) {
  // Without a frame the viewport is the whole box, the client area its controls are aligned to;
  // a frame would leave that area a few pixels too large and show scroll bars for nothing.
  widget_->setFrameShape(QFrame::NoFrame);
  widget_->setWidget(content_);
  widget_->setWidgetResizable(false);
}

void TQtScrollBox::ChildMoved() {
  content_->resize(scroll_box_.ContentWidth(), scroll_box_.ContentHeight());
}

int TQtScrollBox::TextWidth() const {
  return scroll_box_.LeastColumns * widget_->fontMetrics().averageCharWidth();
}

int TQtScrollBox::ScrollBarWidth() const {
  return widget_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget_);
}

void TQtScrollBox::Apply(TAspect aspect, int) {
  if (aspect == asBounds) ChildMoved();
  if (aspect == asValue) {
    widget_->horizontalScrollBar()->setValue(widget_->horizontalScrollBar()->minimum());
    widget_->verticalScrollBar()->setValue(widget_->verticalScrollBar()->minimum());
  }
}

}  // namespace tav
