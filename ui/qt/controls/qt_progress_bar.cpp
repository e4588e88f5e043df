/*
 * Shows a TProgressBar as a QProgressBar, with values going only from model to widget.
 */
#include "ui/qt/controls/qt_progress_bar.h"

#include <QtWidgets/QProgressBar>

namespace tav {

TQtProgressBar::TQtProgressBar(TProgressBar& control)
    : TQtControl(control, new QProgressBar(ParentWidget(control))),
      progress_bar_(control),
      widget_(static_cast<QProgressBar*>(Widget())) {
  widget_->setTextVisible(false);
}

void TQtProgressBar::Apply(TAspect aspect, int) {
  if (aspect != asValue) return;
  // The range goes first, because QProgressBar ignores a value outside it: 150 would be lost while
  // the maximum is still 100.
  widget_->setRange(progress_bar_.Min(), progress_bar_.Max());
  widget_->setValue(progress_bar_.Position());
}

}  // namespace tav
