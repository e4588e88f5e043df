/*
 * Shows a TCheckBox as a QCheckBox, sending clicks to the model and writing its caption and state
 * back through Apply.
 */
#include "ui/qt/controls/qt_check_box.h"

#include <QtWidgets/QCheckBox>

#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_text_fit.h"

namespace tav {

TQtCheckBox::TQtCheckBox(TCheckBox& control)
    : TQtControl(control, new QCheckBox(ParentWidget(control))),
      check_box_(control),
      widget_(static_cast<QCheckBox*>(Widget())) {
  // Qt emits clicked for a click but not for setChecked, so the state Apply writes does not return
  // as another click.
  QObject::connect(widget_, &QCheckBox::clicked, Context(),
                   [this] { UserAction([this] { check_box_.UserClick(); }); });
}

void TQtCheckBox::Apply(TAspect aspect, int) {
  if (aspect == asText) widget_->setText(ToQString(check_box_.Caption()));
  if (aspect == asChecked) widget_->setChecked(check_box_.Checked());
}

int TQtCheckBox::TextWidth() const {
  return TextFitWidth(*widget_);
}

}  // namespace tav
