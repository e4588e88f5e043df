/*
 * Ties a spin box to its model: the box's new values go to the model through UserAction, and
 * asValue brings the model's range and value back.
 */
#include "ui/qt/controls/qt_spin_edit.h"

#include <QtWidgets/QSpinBox>

namespace tav {

TQtSpinEdit::TQtSpinEdit(TSpinEdit& control)
    : TQtControl(control, new QSpinBox(ParentWidget(control))),
      spin_edit_(control),
      widget_(static_cast<QSpinBox*>(Widget())) {
  QObject::connect(widget_, &QSpinBox::valueChanged, Context(),
                   [this](int value) { UserAction([&] { spin_edit_.UserSetValue(value); }); });
}

void TQtSpinEdit::Apply(TAspect aspect, int) {
  if (aspect != asValue) return;
  // The range goes first, because QSpinBox clamps a value to the range in force.
  widget_->setRange(spin_edit_.MinValue(), spin_edit_.MaxValue());
  widget_->setValue(spin_edit_.Value());
}

}  // namespace tav
