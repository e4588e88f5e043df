/*
 * Shows a TButton model as a QPushButton: the widget's signals become model calls wrapped in
 * UserAction, and the caption comes back through Apply.
 */
#include "ui/qt/controls/qt_button.h"

#include <QtWidgets/QPushButton>

#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_text_fit.h"

namespace tav {

TQtButton::TQtButton(TButton& control)
    : TQtControl(control, new QPushButton(ParentWidget(control))),
      button_(control),
      widget_(static_cast<QPushButton*>(Widget())) {
  // In a dialog Qt would let Return press whichever push button has the focus; with this off, the
  // model's Default decides.
  widget_->setAutoDefault(false);
  widget_->setDefault(control.Default);
  QObject::connect(widget_, &QPushButton::clicked, Context(),
                   [this] { UserAction([this] { button_.Click(); }); });
  // Space presses the button as well, and reaches the model as the left mouse button at 0, 0.
  QObject::connect(widget_, &QPushButton::pressed, Context(),
                   [this] { UserAction([this] { button_.UserMouseDown(mbLeft, 0, 0, 0); }); });
  QObject::connect(widget_, &QPushButton::released, Context(),
                   [this] { UserAction([this] { button_.UserMouseUp(mbLeft, 0, 0, 0); }); });
}

void TQtButton::Apply(TAspect aspect, int) {
  if (aspect == asText) widget_->setText(ToQString(button_.Caption()));
}

int TQtButton::TextWidth() const {
  return TextFitWidth(*widget_);
}

}  // namespace tav
