/*
 * Shows a TPanel as a QLabel, which supplies both the caption's text and the frame around it.
 */
#include "ui/qt/controls/qt_panel.h"

#include <QtWidgets/QLabel>

#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_text_fit.h"

namespace tav {

TQtPanel::TQtPanel(TPanel& control)
    : TQtControl(control, new QLabel(ParentWidget(control))),
      panel_(control),
      widget_(static_cast<QLabel*>(Widget())) {
  widget_->setAlignment(Qt::AlignCenter);
  // The bevel is read only here; Apply does not look at it again, so it has to be set before the
  // adapter is made.
  switch (control.BevelOuter) {
    case bvNone:
      widget_->setFrameStyle(QFrame::NoFrame);
      break;
    case bvLowered:
      widget_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      break;
    case bvRaised:
      widget_->setFrameStyle(QFrame::Panel | QFrame::Raised);
      break;
  }
}

void TQtPanel::Apply(TAspect aspect, int) {
  if (aspect == asText) widget_->setText(PlainCaption(panel_.Caption()));
}

int TQtPanel::TextWidth() const {
  return TextFitWidth(*widget_);
}

}  // namespace tav
