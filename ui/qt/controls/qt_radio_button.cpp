#include "ui/qt/controls/qt_radio_button.h"

#include <QtWidgets/QRadioButton>

#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_text_fit.h"

namespace tav {

TQtRadioButton::TQtRadioButton(TRadioButton& control)
    : TQtControl(control, new QRadioButton(ParentWidget(control))),
      radio_button_(control),
      widget_(static_cast<QRadioButton*>(Widget())) {
  widget_->setAutoExclusive(false);  // the model unchecks the others
  QObject::connect(widget_, &QRadioButton::clicked, Context(), [this] {
    // A click on the checked button unchecks the widget; the model keeps it checked.
    if (UserAction([this] { radio_button_.UserClick(); })) Changed(asChecked, -1);
  });
}

void TQtRadioButton::Apply(TAspect aspect, int) {
  if (aspect == asText) widget_->setText(ToQString(radio_button_.Caption()));
  if (aspect == asChecked) widget_->setChecked(radio_button_.Checked());
}

int TQtRadioButton::TextWidth() const {
  return TextFitWidth(*widget_);
}

}  // namespace tav
