#include "ui/qt/controls/qt_label.h"

#include <QtWidgets/QLabel>

#include "ui/qt/qt_convert.h"

namespace tav {

TQtLabel::TQtLabel(TLabel& control)
    : TQtControl(control, new QLabel(ParentWidget(control))),
      label_(control),
      widget_(static_cast<QLabel*>(Widget())) {
  widget_->setAlignment(ToQtAlignment(control.Alignment));
  widget_->setWordWrap(control.WordWrap);
}

void TQtLabel::Apply(TAspect aspect, int) {
  if (aspect == asText) widget_->setText(PlainCaption(label_.Caption()));
}

}  // namespace tav
